#pragma once

namespace engine {
class TypeRegistry;

// Registers the rendering components: Camera, MeshRenderer, ModelRenderer, Terrain,
// BlobShadow, TrailRenderer, ParticleSystem and the camera image effects Bloom,
// ColorCorrection and NoiseAndScratches.
void RegisterRenderTypes(TypeRegistry& types);
}  // namespace engine
