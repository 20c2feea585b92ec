/*
 * Places the camera behind its target: Start puts it there at once, LateUpdate eases the heading
 * and then the chase point toward their goals. Both end in Place, which may pull the camera in
 * front of scenery but leaves the smoothed chase point untouched.
 */
#include "game/presentation/CameraFollow.h"

#include "game/core/GameType.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>

using engine::Vector3;

void CameraFollow::Start() {
    if (!target) return;
    Vector3 forward = target->transform().forward();
    forward.y = 0;
    // A target pointing straight up or down has no level heading to normalize, so the default one
    // stays.
    if (glm::length(forward) > 1e-4f) flatForward_ = glm::normalize(forward);
    chased_ = DesiredPosition();
    Place(chased_);
}

void CameraFollow::LateUpdate() {
    if (!target) return;
    float dt = engine::Time::deltaTime();
    // When no game time has passed the camera stays where it is.
    if (dt <= 0) return;
    // Follow the heading only: the camera keeps the horizon level through rolls and loops.
    Vector3 forward = target->transform().forward();
    forward.y = 0;
    if (glm::length(forward) > 1e-4f) {
        // With smoothing 0.35 and a step of 0.035 s the blend is about 0.095. The floor of 0.001
        // keeps a smoothing of 0 from dividing by zero.
        float blend = 1.0f - std::exp(-dt / std::max(rotationSmoothing, 1e-3f));
        flatForward_ = glm::normalize(engine::Lerp(flatForward_, glm::normalize(forward), blend));
    }
    // The heading is eased first because DesiredPosition reads it.
    chased_ = engine::SmoothDamp(chased_, DesiredPosition(), velocity_, positionSmoothing, dt);
    Place(chased_);
}

Vector3 CameraFollow::DesiredPosition() const {
    // For a target at the origin heading along +z, the defaults give (0, 3.5, -12).
    return target->transform().position() - flatForward_ * distance + Vector3{0, height, 0};
}

void CameraFollow::Place(const Vector3& chased) {
    Vector3 aim = target->transform().position();
    transform().SetPosition(InFrontOfScenery(chased));
    // Looking comes after moving, since the direction depends on where the camera now stands.
    transform().LookAt(aim + flatForward_ * lookAhead + Vector3{0, lookHeight, 0});
}

Vector3 CameraFollow::InFrontOfScenery(const Vector3& wanted) const {
    if (clearance <= 0) return wanted;
    Vector3 pivot = target->transform().position() + Vector3{0, pivotHeight, 0};
    Vector3 way = wanted - pivot;
    float length = glm::length(way);
    // Pivot and camera coincide, so there is no direction to sweep in.
    if (length < 1e-4f) return wanted;
    engine::RaycastHit hit;
    // Triggers (the bounds, the pickups) are not scenery; the target's own body is passed over.
    if (!engine::Physics::SphereCast(
            pivot, clearance, way, hit, length, engine::Physics::DefaultRaycastLayers,
            engine::QueryTriggers::Ignore, target->GetComponent<engine::Rigidbody>()))
        return wanted;
    // The hit distance is how far the sphere's centre travelled before touching, so the camera
    // keeps its clearance. A hit at 5 on a way of 12 puts it 5 from the pivot.
    return pivot + way / length * hit.distance;
}

void CameraFollow::Reflect(engine::TypeBuilder<CameraFollow>& type) {
    type.Field("target", &CameraFollow::target)
        .Field("distance", &CameraFollow::distance)
        .Field("height", &CameraFollow::height)
        .Field("positionSmoothing", &CameraFollow::positionSmoothing)
        .Field("rotationSmoothing", &CameraFollow::rotationSmoothing)
        .Field("lookAhead", &CameraFollow::lookAhead)
        .Field("lookHeight", &CameraFollow::lookHeight)
        .Field("clearance", &CameraFollow::clearance)
        .Field("pivotHeight", &CameraFollow::pivotHeight);
}

namespace {
const Skylark::GameType<CameraFollow> registration("CameraFollow");
}  // namespace
