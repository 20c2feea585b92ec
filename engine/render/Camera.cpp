/*
 * Turns a camera's pose and lens fields into matrices and maps points between the screen and the
 * world with them. ScreenPointToRay and WorldToScreenPoint take the same steps in opposite
 * directions: the camera's rect in pixels, normalised coordinates from -1 to 1, and the product of
 * ProjectionMatrix and ViewMatrix. Enabled cameras sit in one list, which OnEnable and OnDisable
 * keep up to date and main() searches.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/RenderTypes.h"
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
    // With several cameras tagged, the list's order decides, and that order is not one to rely on.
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
    // The far plane must lie beyond the near one: near 0.3 and far 0.1 give a far plane of 0.3003.
    float nearPlane = std::max(nearClipPlane, 0.001f);
    float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspectiveLH_NO(fov * Mathf::Deg2Rad, std::max(aspect, 1e-4f), nearPlane,
                                 farPlane);
}

namespace {

// The camera's part of the screen in pixels: x, y from the bottom left, width, height.
Vector4 ViewportPixels(const Vector4& rect) {
    auto width = static_cast<float>(Screen::width());
    auto height = static_cast<float>(Screen::height());
    // At least one pixel each way keeps the callers' divisions by width and height from hitting
    // zero.
    return {rect.x * width, rect.y * height, std::max(rect.z * width, 1.0f),
            std::max(rect.w * height, 1.0f)};
}

}  // namespace

Ray Camera::ScreenPointToRay(const Vector2& screenPoint) const {
    Vector4 viewport = ViewportPixels(rect);
    // In a full 800 by 600 view, x = 200 gives 200 / 800 * 2 - 1 = -0.5; WorldToScreenPoint turns
    // -0.5 back into 200.
    Vector2 ndc{(screenPoint.x - viewport.x) / viewport.z * 2.0f - 1.0f,
                (screenPoint.y - viewport.y) / viewport.w * 2.0f - 1.0f};
    glm::mat4 clipToWorld = glm::inverse(ProjectionMatrix(viewport.z / viewport.w) * ViewMatrix());
    auto unproject = [&clipToWorld](const Vector2& xy, float depth) {
        glm::vec4 point = clipToWorld * glm::vec4(xy, depth, 1.0f);
        return Vector3(point) / point.w;
    };
    // Depth -1 is the near plane and 1 the far one, which has to agree with the range of
    // perspectiveLH_NO.
    Vector3 nearPoint = unproject(ndc, -1.0f);
    Vector3 farPoint = unproject(ndc, 1.0f);
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
    Vector4 viewport = ViewportPixels(rect);
    glm::vec4 inCamera = ViewMatrix() * glm::vec4(worldPoint, 1.0f);
    glm::vec4 clip = ProjectionMatrix(viewport.z / viewport.w) * inCamera;
    // A point on the camera's plane has no place on the screen; keep it finite.
    float w = std::abs(clip.w) < 1e-6f ? 1e-6f : clip.w;
    // Behind the camera w is negative, which mirrors x and y about the centre, so callers have to
    // look at z before they use them.
    Vector2 ndc{clip.x / w, clip.y / w};
    return {viewport.x + (ndc.x + 1.0f) * 0.5f * viewport.z,
            viewport.y + (ndc.y + 1.0f) * 0.5f * viewport.w, inCamera.z};
}

EnabledList<Camera>& Camera::enabledList() {
    static EnabledList<Camera> list("cameras", &Camera::listSlot_);
    return list;
}

namespace {
const ComponentType<Camera> registration(RenderTypes(), "Camera");
}  // namespace

}  // namespace engine
