/*
 * Steers a drone by writing virtual stick axes and buttons, never by moving the body itself. Each
 * frame Update hands the next route point to Fly, which turns position, velocity and heading into
 * one Publish call, or counts the point as reached and leaves the controls at rest for that frame.
 * Past the end of the route Update publishes rest and Report logs the summary; _reported then
 * keeps Update and the touch counter idle. OnEnable must have fetched the drone script and the
 * body from the same object before Start checks them.
 */
#include "game/tools/DronePilot.h"

#include "game/core/GameType.h"
#include "game/drone/DroneMovementScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

#include <fmt/format.h>

#include <cmath>

namespace Skylark {

namespace {
// Heading errors smaller than this are left alone.
constexpr float kHeadingDeadband = 1.5f;
// At this heading error or more, turning is held on every frame.
constexpr float kFullTurnError = 30;
// Height errors smaller than this are left alone; vertical speed counts this many seconds ahead.
constexpr float kHeightDeadband = 0.15f;
constexpr float kHeightLead = 0.35f;
}  // namespace

void DronePilot::OnEnable() {
    _drone = GetComponent<DroneMovementScript>();
    _body = GetComponent<engine::Rigidbody>();
    _startTime = engine::Time::time();
    // Asked before the first Publish, because afterwards the pilot's own axis would be found here
    // and OnDisable could not tell whose it was. "Vertical" stands for all four names.
    _controlsWereOnScreen = engine::TouchControls::HasAxis("Vertical");
}

void DronePilot::Start() {
    if (_drone && _body) return;
    engine::Log::Error("DronePilot: \"" + gameObject().name() + "\" is no drone to fly.");
    SetEnabled(false);
}

void DronePilot::Update() {
    if (!_drone || !_body || _reported) return;
    // An empty route ends here on the first update and reports 0/0 points.
    if (_next >= static_cast<int>(route.size())) {
        Publish(0, 0, false, false);
        Report();
        return;
    }
    Fly(route[static_cast<size_t>(_next)]);
}

void DronePilot::OnCollisionEnter(const engine::Collision& collision) {
    if (!isActiveAndEnabled() || _reported) return;
    if (_touches++ == 0 && collision.gameObject) _firstTouched = collision.gameObject->name();
}

// Names an on-screen control publishes go back to rest; those only the pilot wrote go away.
void DronePilot::OnDisable() {
    if (_controlsWereOnScreen) {
        Publish(0, 0, false, false);
        return;
    }
    for (const char* axis : {"Vertical", "Horizontal"})
        engine::TouchControls::RemoveAxis(axis);
    for (const char* button : {"Button up", "Button down"})
        engine::TouchControls::RemoveButton(button);
}

// --- Helpers ---

void DronePilot::Fly(const engine::Vector3& target) {
    engine::Vector3 position = transform().position();
    engine::Vector3 velocity = _body->velocity();
    engine::Vector3 across = target - position;
    float height = across.y;
    across.y = 0;
    float distance = glm::length(across);
    float speed = glm::length(engine::Vector3{velocity.x, 0, velocity.z});

    // All three must hold at once. With the defaults that is within 1 m across, within 0.5 m in
    // height and slower than 1.5 m/s, climbing and sinking included, so flying through a point
    // does not count.
    if (distance < arrivalRadius && std::fabs(height) < arrivalRadius / 2 &&
        glm::length(velocity) < arrivalSpeed) {
        ++_next;
        _turnDuty = 0;
        HoldAt();
        return;
    }

    // Far off, face the point; close by, hold the heading and let the drone drift in.
    float error = 0;
    if (distance > arrivalRadius) {
        // The heading is measured from +z towards +x, hence x before z: a point straight along +x
        // gives 90 degrees.
        float wanted = std::atan2(across.x, across.z) * engine::Mathf::Rad2Deg;
        error = engine::Mathf::DeltaAngle(_drone->currentYRotation, wanted);
    }
    float turn = TurnCommand(error);

    // Forward while facing the point and slower than what still lets it stop there.
    float stoppable = std::min(cruiseSpeed, distance / brakingSecondsPerSpeed);
    bool facing = std::fabs(error) < flyWithinDegrees;
    // With the defaults the limit is the cruise speed of 8 beyond 8.8 m, and 4 m/s at 4.4 m. Above
    // the limit the stick is released, which is the only braking there is.
    float forward = facing && distance > arrivalRadius / 2 && speed < stoppable ? 1.0f : 0.0f;

    // Sinking at 1 m/s with the point 0.3 m below gives -0.3 + 0.35 = 0.05, inside the deadband,
    // so the button is let go before the height is reached.
    float climbAhead = height - velocity.y * kHeightLead;
    Publish(forward, turn, climbAhead > kHeightDeadband, climbAhead < -kHeightDeadband);
}

float DronePilot::TurnCommand(float headingError) {
    float size = std::fabs(headingError);
    if (size < kHeadingDeadband) {
        _turnDuty = 0;
        return 0;
    }
    // An error of 15 degrees adds 0.5 a frame, so the turn is pressed every second frame. The
    // remainder is carried over, which keeps the share of pressed frames right for errors that do
    // not divide evenly.
    _turnDuty += std::min(size / kFullTurnError, 1.0f);
    if (_turnDuty < 1) return 0;
    _turnDuty -= 1;
    return headingError > 0 ? 1.0f : -1.0f;
}

void DronePilot::HoldAt() {
    Publish(0, 0, false, false);
}

void DronePilot::Report() {
    _reported = true;
    std::string touched = _touches == 0 ? "touched nothing"
                                        : fmt::format("touched {} time{}, first \"{}\"", _touches,
                                                      _touches == 1 ? "" : "s", _firstTouched);
    engine::Log::Info(fmt::format("DRONE PILOT: {}/{} points, {:.1f} s, {}", _next, route.size(),
                                  engine::Time::time() - _startTime, touched));
}

void DronePilot::Publish(float vertical, float horizontal, bool up, bool down) {
    engine::TouchControls::SetAxis("Vertical", vertical);
    engine::TouchControls::SetAxis("Horizontal", horizontal);
    engine::TouchControls::SetButton("Button up", up);
    engine::TouchControls::SetButton("Button down", down);
}

void DronePilot::Reflect(engine::TypeBuilder<DronePilot>& type) {
    type.Field("route", &DronePilot::route)
        .Field("arrivalRadius", &DronePilot::arrivalRadius)
        .Field("arrivalSpeed", &DronePilot::arrivalSpeed)
        .Field("cruiseSpeed", &DronePilot::cruiseSpeed)
        .Field("brakingSecondsPerSpeed", &DronePilot::brakingSecondsPerSpeed)
        .Field("flyWithinDegrees", &DronePilot::flyWithinDegrees)
        .PrivateField("_next", &DronePilot::_next)
        .PrivateField("_touches", &DronePilot::_touches)
        .PrivateField("_reported", &DronePilot::_reported);
}

namespace {
const GameType<DronePilot> registration("DronePilot");
}  // namespace

}  // namespace Skylark
