#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderTypes.h"
#include "engine/render/art/Mesh.h"
#include "engine/render/backend/EnabledList.h"

namespace engine {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& type) {
    type.EnumField("mesh", &MeshRenderer::mesh, shapeNames())
        .Field("color", &MeshRenderer::color)
        .Field("emissiveColor", &MeshRenderer::emissiveColor)
        .Field("transparent", &MeshRenderer::transparent)
        .EnumField("texture", &MeshRenderer::texture,
                   EnumNames{{"None", "Checker", "Noise", "Stripes", "Grid"}})
        .Field("textureScale", &MeshRenderer::textureScale);
}

const EnumNames& MeshRenderer::shapeNames() {
    static const EnumNames names{
        {"Box", "Sphere", "Cylinder", "Cone", "Capsule", "Plane", "Quad", "Disc"}};
    return names;
}

void MeshRenderer::OnEnable() {
    enabledList().Add(*this);
}

void MeshRenderer::OnDisable() {
    enabledList().Remove(*this);
}

const std::vector<MeshRenderer*>& MeshRenderer::allRenderers() {
    return enabledList().items();
}

// Every built-in shape fits the unit cube around its origin, and so the sphere around that cube.
Vector3 MeshRenderer::localBoundsCentre() const {
    return sharedMesh ? sharedMesh->boundsCentre() : Vec3::zero;
}

float MeshRenderer::localBoundsRadius() const {
    constexpr float kUnitCubeRadius = 0.8660254f;
    return sharedMesh ? sharedMesh->boundsRadius() : kUnitCubeRadius;
}

EnabledList<MeshRenderer>& MeshRenderer::enabledList() {
    static EnabledList<MeshRenderer> list("mesh renderers", &MeshRenderer::listSlot_);
    return list;
}

namespace {
const ComponentType<MeshRenderer> registration(RenderTypes(), "MeshRenderer");
}  // namespace

}  // namespace engine
