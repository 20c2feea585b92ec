#include "engine/input/InputTypes.h"

namespace engine {

ComponentTypeList& InputTypes() {
    // Made on first use: the module's registrations fill it before main().
    static ComponentTypeList types("input");
    return types;
}

void RegisterInputTypes(TypeRegistry& types) {
    InputTypes().AddTo(types);
}

}  // namespace engine
