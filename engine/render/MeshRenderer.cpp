/*
 * Ties a mesh and its surface settings to an object, and tells callers which renderers are
 * switched on and how much space they fill. Enabling and disabling a renderer keep up the one
 * shared list that allRenderers hands out. The bounds methods take their figures from sharedMesh
 * when it is set, and from fixed numbers for the built-in shapes otherwise. The world box and
 * RenderedBoundsIn both start from localBounds and differ only in the axes they carry it to.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/art/Mesh.h"
#include "engine/render/backend/EnabledList.h"

namespace engine {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& type) {
    type.EnumField("mesh", &MeshRenderer::mesh, shapeNames())
        .Field("color", &MeshRenderer::color)
        .Field("emissiveColor", &MeshRenderer::emissiveColor)
        .Field("transparent", &MeshRenderer::transparent)
        .EnumField("texture", &MeshRenderer::texture, textureNames())
        .Field("textureScale", &MeshRenderer::textureScale);
}

// FieldCodec<ModelPart> reads and writes its shapes through this table too, so a changed name or
// order affects model parts as well as renderers.
const EnumNames& MeshRenderer::shapeNames() {
    static const EnumNames names{
        {"Box", "Sphere", "Cylinder", "Cone", "Capsule", "Plane", "Quad", "Disc"}};
    return names;
}

const EnumNames& MeshRenderer::textureNames() {
    static const EnumNames names{{"None", "Checker", "Noise", "Stripes", "Grid"}};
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

// The values are filled in by position, so their order must match the order of the fields in
// Material.
Material MeshRenderer::material() const {
    return {color, emissiveColor, transparent, texture, textureScale};
}

void MeshRenderer::SetMaterial(const Material& material) {
    color = material.color;
    emissiveColor = material.emissiveColor;
    transparent = material.transparent;
    texture = material.texture;
    textureScale = material.textureScale;
}

// Every built-in shape fits the unit cube around its origin, and so the sphere around that cube.
Vector3 MeshRenderer::localBoundsCentre() const {
    return sharedMesh ? sharedMesh->boundsCentre() : Vec3::zero;
}

float MeshRenderer::localBoundsRadius() const {
    // Half the diagonal of the unit cube: sqrt(0.25 + 0.25 + 0.25) = 0.866.
    constexpr float kUnitCubeRadius = 0.8660254f;
    return sharedMesh ? sharedMesh->boundsRadius() : kUnitCubeRadius;
}

Bounds MeshRenderer::localBounds() const {
    if (sharedMesh) return Bounds::FromMinMax(sharedMesh->boundsMin(), sharedMesh->boundsMax());
    // The flat shapes have no depth across their plane, the capsule is half as wide as tall.
    switch (mesh) {
        case MeshShape::Capsule:
            // The second value is half the size along each axis: this capsule is 0.5 wide and 1
            // tall.
            return {Vec3::zero, {0.25f, 0.5f, 0.25f}};
        case MeshShape::Plane:
        case MeshShape::Disc:
            return {Vec3::zero, {0.5f, 0.0f, 0.5f}};
        case MeshShape::Quad:
            return {Vec3::zero, {0.5f, 0.5f, 0.0f}};
        default:
            return {Vec3::zero, {0.5f, 0.5f, 0.5f}};
    }
}

Bounds MeshRenderer::bounds() const {
    return localBounds().Transformed(transform().localToWorldMatrix());
}

std::optional<Bounds> RenderedBoundsIn(const GameObject& object) {
    glm::mat4 worldToObject = object.transform().worldToLocalMatrix();
    std::optional<Bounds> box;
    for (const MeshRenderer* renderer : object.GetComponentsInChildren<MeshRenderer>()) {
        if (!renderer->enabled()) continue;
        // One combined matrix takes the box straight into the object's axes: with no turn or
        // scale, an object at x = 10 and a child at x = 12 give a box centred on x = 2.
        Bounds drawn = renderer->localBounds().Transformed(
            worldToObject * renderer->transform().localToWorldMatrix());
        if (box)
            box->Encapsulate(drawn);
        else
            box = drawn;
    }
    return box;
}

EnabledList<MeshRenderer>& MeshRenderer::enabledList() {
    static EnabledList<MeshRenderer> list("mesh renderers", &MeshRenderer::listSlot_);
    return list;
}

namespace {
const ComponentType<MeshRenderer> registration(RenderTypes(), "MeshRenderer");
}  // namespace

}  // namespace engine
