#include "engine/render/RenderTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& types) {
    types.Add<Camera>("Camera");
    types.Add<MeshRenderer>("MeshRenderer");
}

}  // namespace engine
