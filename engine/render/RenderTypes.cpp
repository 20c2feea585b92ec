#include "engine/render/RenderTypes.h"

namespace engine {

ComponentTypeList& RenderTypes() {
    // Made on first use: the module's registrations fill it before main().
    static ComponentTypeList types("render");
    return types;
}

void RegisterRenderTypes(TypeRegistry& types) {
    RenderTypes().AddTo(types);
}

}  // namespace engine
