#pragma once
// Flies the drone it sits on through a route of points the way a player would: it only writes
// the on-screen controls' names ("Vertical" and "Horizontal" of the stick, "Button up" and
// "Button down"), which the drone reads as forward and turning, climbing and sinking. It turns
// to face the next point, flies at it, eases off so as to stop there, and holds the point's
// height. At the end of the route it logs one line, and the drone hovers:
//
//     DRONE PILOT: 3/3 points, 14.2 s, touched nothing
//
// (or "touched 2 times, first \"Desk 4\""). Switched off in content until the demo run or a
// test switches it on; switched off again, it hands the controls back at rest.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <vector>

class DroneMovementScript;

namespace engine {
class Rigidbody;
struct Collision;
}  // namespace engine

namespace Skylark {

class DronePilot : public engine::Behaviour {
public:
    // World points, flown in order.
    std::vector<engine::Vector3> route;
    // A point is reached within this many metres across and half of it in height, slowly.
    float arrivalRadius = 1.0f;
    float arrivalSpeed = 1.5f;
    // The fastest the pilot flies, and how far ahead of its speed it starts to brake: letting go
    // brakes to rest in about 0.95 m per metre a second.
    float cruiseSpeed = 8;
    float brakingSecondsPerSpeed = 1.1f;
    // Within this angle of the next point it flies on; beyond it, it turns first.
    float flyWithinDegrees = 12;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<DronePilot>& type);

    // The route is flown and the summary logged.
    bool reported() const { return _reported; }
    int pointsReached() const { return _next; }
    int touches() const { return _touches; }

private:
    void Fly(const engine::Vector3& target);
    float TurnCommand(float headingError);
    void HoldAt();
    void Report();
    static void Publish(float vertical, float horizontal, bool up, bool down);

    engine::Ref<DroneMovementScript> _drone;
    engine::Ref<engine::Rigidbody> _body;
    int _next = 0;
    int _touches = 0;
    std::string _firstTouched;
    float _startTime = 0;
    // Turning is pressed on a share of the frames that grows with the heading still to go, so
    // that the drone's smoothed heading settles on the point instead of swinging past it.
    float _turnDuty = 0;
    bool _reported = false;
    // Whether the drone's on-screen controls were there before the pilot took them over.
    bool _controlsWereOnScreen = false;
};

}  // namespace Skylark
