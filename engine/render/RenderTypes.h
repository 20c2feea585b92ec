#pragma once

namespace engine {
class TypeRegistry;

// Registers the rendering components: Camera and MeshRenderer.
void RegisterRenderTypes(TypeRegistry& types);
}  // namespace engine
