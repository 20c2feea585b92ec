#include "game/presentation/CameraFollow.h"

#include "game/core/GameType.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <cmath>

using engine::Vector3;

void CameraFollow::Start() {
    if (!target) return;
    Vector3 forward = target->transform().forward();
    forward.y = 0;
    if (glm::length(forward) > 1e-4f) flatForward_ = glm::normalize(forward);
    transform().SetPosition(DesiredPosition());
    transform().LookAt(target->transform().position() + flatForward_ * lookAhead);
}

void CameraFollow::LateUpdate() {
    if (!target) return;
    float dt = engine::Time::deltaTime();
    if (dt <= 0) return;
    // Follow the heading only: the camera keeps the horizon level through rolls and loops.
    Vector3 forward = target->transform().forward();
    forward.y = 0;
    if (glm::length(forward) > 1e-4f) {
        float blend = 1.0f - std::exp(-dt / std::max(rotationSmoothing, 1e-3f));
        flatForward_ = glm::normalize(engine::Lerp(flatForward_, glm::normalize(forward), blend));
    }
    Vector3 position = engine::SmoothDamp(transform().position(), DesiredPosition(), velocity_,
                                          positionSmoothing, dt);
    transform().SetPosition(position);
    transform().LookAt(target->transform().position() + flatForward_ * lookAhead);
}

Vector3 CameraFollow::DesiredPosition() const {
    return target->transform().position() - flatForward_ * distance + Vector3{0, height, 0};
}

void CameraFollow::Reflect(engine::TypeBuilder<CameraFollow>& type) {
    type.Field("target", &CameraFollow::target)
        .Field("distance", &CameraFollow::distance)
        .Field("height", &CameraFollow::height)
        .Field("positionSmoothing", &CameraFollow::positionSmoothing)
        .Field("rotationSmoothing", &CameraFollow::rotationSmoothing)
        .Field("lookAhead", &CameraFollow::lookAhead);
}

namespace {
const Skylark::GameType<CameraFollow> registration("CameraFollow");
}  // namespace
