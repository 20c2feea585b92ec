#include "engine/anim/AnimTypes.h"

namespace engine {

ComponentTypeList& AnimTypes() {
    // Made on first use: the module's registrations fill it before main().
    static ComponentTypeList types("anim");
    return types;
}

void RegisterAnimTypes(TypeRegistry& types) {
    AnimTypes().AddTo(types);
}

}  // namespace engine
