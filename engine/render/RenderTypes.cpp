#include "engine/render/RenderTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/BirdRenderer.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Bloom.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorCorrection.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/NoiseAndScratches.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PointLight.h"
#include "engine/render/Terrain.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& types) {
    types.Add<Camera>("Camera");
    types.Add<MeshRenderer>("MeshRenderer");
    types.Add<ModelRenderer>("ModelRenderer");
    types.Add<Terrain>("Terrain");
    types.Add<PointLight>("PointLight");
    types.Add<BlobShadow>("BlobShadow");
    types.Add<TrailRenderer>("TrailRenderer");
    types.Add<BirdRenderer>("BirdRenderer");
    types.Add<ParticleSystem>("ParticleSystem");
    types.Add<Bloom>("Bloom");
    types.Add<ColorCorrection>("ColorCorrection");
    types.Add<NoiseAndScratches>("NoiseAndScratches");
}

}  // namespace engine
