#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/render/backend/EnabledList.h"

#include <algorithm>

namespace engine {

void Camera::Reflect(TypeBuilder<Camera>& type) {
    type.Field("fieldOfView", &Camera::fieldOfView, rules::Between(1, 179))
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .EnumField("clearFlags", &Camera::clearFlags,
                   EnumNames{{"Skybox", "SolidColor", "Depth", "Nothing"}})
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth)
        .Field("rect", &Camera::rect);
}

void Camera::OnEnable() {
    enabledList().Add(*this);
}

void Camera::OnDisable() {
    enabledList().Remove(*this);
}

const std::vector<Camera*>& Camera::allCameras() {
    return enabledList().items();
}

Camera* Camera::main() {
    for (Camera* camera : allCameras())
        if (camera->gameObject().CompareTag("MainCamera")) return camera;
    return nullptr;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& pose = transform();
    glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), pose.position()) * glm::mat4_cast(pose.rotation());
    return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // Guard against settings that would make the matrix singular.
    float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    float nearPlane = std::max(nearClipPlane, 0.001f);
    float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspectiveLH_NO(fov * Mathf::Deg2Rad, std::max(aspect, 1e-4f), nearPlane,
                                 farPlane);
}

EnabledList<Camera>& Camera::enabledList() {
    static EnabledList<Camera> list("cameras", &Camera::listSlot_);
    return list;
}

}  // namespace engine
