/*
 * Sums the turns from the gyroscope, the held keys and the first touch into one yaw and one pitch,
 * and writes them to the transform as an absolute rotation. OnEnable seeds both angles from the
 * current pose, so the first Update does not jump.
 */
#include "game/menu/GazeLook.h"

#include "game/core/GameType.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

#include <algorithm>

void GazeLook::OnEnable() {
    engine::Input::gyro().enabled = true;
    engine::Vector3 euler = transform().localEulerAngles();
    _yaw = euler.y;
    // A head tilted up by 10 degrees may read as 350. DeltaAngle makes that -10, which the clamp
    // in Update needs.
    _pitch = engine::Mathf::DeltaAngle(0, euler.x);
}

void GazeLook::Update() {
    using engine::Input;
    using engine::KeyCode;
    float dt = engine::Time::deltaTime();
    engine::Vector3 rate = Input::gyro().rotationRate * engine::Mathf::Rad2Deg;
    float yaw = -rate.y * dt, pitch = -rate.x * dt;
    auto held = [](KeyCode key, KeyCode pad) { return Input::GetKey(key) || Input::GetKey(pad); };
    float step = keyTurnSpeed * dt;
    if (held(KeyCode::LeftArrow, KeyCode::PadLeft)) yaw -= step;
    if (held(KeyCode::RightArrow, KeyCode::PadRight)) yaw += step;
    if (held(KeyCode::UpArrow, KeyCode::PadUp)) pitch -= step;
    if (held(KeyCode::DownArrow, KeyCode::PadDown)) pitch += step;
    if (Input::touchCount() > 0) {
        engine::Vector2 moved = Input::GetTouch(0).deltaPosition;
        // The lower bound of 1 avoids a division by zero. At 900 pixels and 90 degrees, each pixel
        // turns 0.1 degree.
        float perPixel = dragDegrees / static_cast<float>(std::max(engine::Screen::width(), 1));
        yaw -= moved.x * perPixel;
        pitch += moved.y * perPixel;
    }
    _yaw += yaw;
    _pitch = std::clamp(_pitch + pitch, -maxPitch, maxPitch);
    transform().SetLocalRotation(engine::Euler(_pitch, _yaw, 0));
}

void GazeLook::Reflect(engine::TypeBuilder<GazeLook>& type) {
    type.Field("keyTurnSpeed", &GazeLook::keyTurnSpeed)
        .Field("dragDegrees", &GazeLook::dragDegrees)
        .Field("maxPitch", &GazeLook::maxPitch);
}

namespace {
const Skylark::GameType<GazeLook> registration("GazeLook");
}  // namespace
