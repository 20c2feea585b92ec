#pragma once
// Flies the selected aircraft through the level's pickups the way a player would: it only
// writes the virtual axes "Roll" and "Pitch", which the aircraft's input reads as requested
// bank and pitch attitudes. It takes the pickups in the order of its route (or of one it plans
// itself), follows a smooth curve through them, banking onto it and climbing or diving to its
// height, and keeps clear of the ground and of what lies ahead. When the level ends it logs one
// summary line:
//
//     DEMO: 12/12 pickups, score 2800, 63.0 s, fuel 1.00 (lowest 0.90), completed
//
// It is switched off in content (`enabled` false) until the demo run switches it on. When the
// level waits on its start menu, it presses Play first.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Rigidbody;
}

class MainManager;

namespace Skylark {

class AeroplaneController;
class AirplaneUserControl;
class FuelController;
class PickupSphere;

class DemoPilot : public engine::Behaviour {
public:
    // The pickups in the order they are flown; collected or inactive ones are skipped. Without
    // a route the pilot plans one at the start, each pickup the cheapest to reach from the one
    // before; pickups switched on later are taken when nothing else is left.
    std::vector<engine::Ref<engine::GameObject>> route;
    // Metres above the ground below and just ahead that the pilot never goes under.
    float minimumAltitude = 10;
    // The steepest bank (degrees) and climb or dive (degrees) the pilot asks for.
    float maxBankAngle = 50;
    float maxClimbAngle = 20;
    float maxDiveAngle = 18;
    // Pitch per degree of flight-path error.
    float flightPathGain = 1.2f;
    // How far ahead on the curve through the next pickups the pilot aims, in seconds of flight.
    float aimAheadSeconds = 1.6f;
    // Seconds of flight over which a height difference is made up, at the least.
    float climbRunSeconds = 1.2f;
    // Seconds ahead along the flight path that obstacles are looked for.
    float lookAheadSeconds = 1.6f;
    // Forward speed below which the aircraft is still rolling for take-off and is left alone.
    float takeOffSpeed = 28;

    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<DemoPilot>& type);

    // The level is over and the summary has been logged.
    bool reported() const { return _reported; }

private:
    struct Attitude {
        float bankDegrees = 0;   // positive banks right
        float climbDegrees = 0;  // positive noses up
    };

    void PressPlayWhenWaiting();

    // The aircraft and its pickups.
    bool FindAircraft();
    void FindPickups();
    static bool Collected(const PickupSphere& pickup);
    static bool Waiting(const PickupSphere* pickup);
    PickupSphere* NextTarget() const;
    PickupSphere* CheapestTarget() const;
    void PlanRoute();
    static float LegCost(const engine::Vector3& from, const engine::Vector3& heading,
                         const engine::Vector3& to);

    // Steering.
    // The stops in route order, in a list the pilot keeps: valid until the next call.
    const std::vector<PickupSphere*>& RouteStops() const;
    bool Missed(const PickupSphere* pickup) const;
    void NoteMissed(PickupSphere& target);
    engine::Vector3 AimPoint(const PickupSphere& target) const;
    // In a list the pilot keeps, as RouteStops.
    const std::vector<engine::Vector3>& CurveAhead(const PickupSphere& target) const;
    // Writes up to two stops to `stops`; how many.
    size_t LaterStops(const PickupSphere& target, engine::Vector3* stops) const;
    Attitude Steer(const engine::Vector3& target);
    float SteerBank(const engine::Vector3& to, const engine::Vector3& track, float speed,
                    float bankLimit);
    float SteerClimb(const engine::Vector3& to, const engine::Vector3& velocity, float speed,
                     float& sinking);
    float FloorClimb(Attitude& attitude) const;
    bool AvoidObstacle(Attitude& attitude) const;
    float GroundHeightBelow(const engine::Vector3& point) const;
    engine::Vector3 AircraftCentre() const;
    void WriteAxes(const Attitude& attitude);

    // The level's fuel and hub, looked up once they exist rather than every frame.
    FuelController* Fuel();
    MainManager* Hub();
    // The summary at the end of the level.
    void ReportWhenOver();
    int32_t CollectedCount() const;
    std::string Outcome(int32_t collected) const;

    engine::Ref<engine::GameObject> _aircraft;
    engine::Ref<AeroplaneController> _airplane;
    engine::Ref<AirplaneUserControl> _input;
    engine::Ref<engine::Rigidbody> _body;
    std::vector<engine::Ref<PickupSphere>> _pickups;
    std::vector<engine::Ref<PickupSphere>> _plannedRoute;
    int32_t _pickupsTotal = 0;
    float _startTime = 0;
    float _lowestFuel = 1;
    engine::Ref<FuelController> _fuel;
    engine::Ref<MainManager> _hub;
    engine::Ref<PickupSphere> _lastTarget;
    std::vector<engine::Ref<PickupSphere>> _missed;
    // Kept from step to step so that steering allocates nothing.
    mutable std::vector<PickupSphere*> _stops;
    mutable std::vector<engine::Vector3> _curve;
    engine::Vector3 _legStart{0, 0, 0};
    engine::Vector3 _legDirection{0, 0, 1};
    float _climbIntegral = 0;
    bool _reported = false;
    bool _pressedPlay = false;
};

}  // namespace Skylark
