#include "engine/ui/UiTypes.h"

namespace engine {

ComponentTypeList& UiTypes() {
    // Made on first use: the module's registrations fill it before main().
    static ComponentTypeList types("ui");
    return types;
}

void RegisterUiTypes(TypeRegistry& types) {
    UiTypes().AddTo(types);
}

}  // namespace engine
