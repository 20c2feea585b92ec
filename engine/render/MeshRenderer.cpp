#include "engine/render/MeshRenderer.h"

#include "engine/render/EnabledList.h"

namespace engine {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& type) {
    type.EnumField("mesh", &MeshRenderer::mesh,
                   EnumNames{{"Box", "Sphere", "Cylinder", "Cone", "Capsule", "Plane", "Quad"}})
        .Field("color", &MeshRenderer::color)
        .Field("emissiveColor", &MeshRenderer::emissiveColor)
        .Field("transparent", &MeshRenderer::transparent);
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

EnabledList<MeshRenderer>& MeshRenderer::enabledList() {
    static EnabledList<MeshRenderer> list("mesh renderers", &MeshRenderer::listSlot_);
    return list;
}

}  // namespace engine
