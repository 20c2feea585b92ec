#include "game/tools/DemoPilot.h"

#include "game/aircraft/AeroplaneController.h"
#include "game/aircraft/AirplaneUserControl.h"
#include "game/aircraft/ControlsPrefs.h"
#include "game/core/GameType.h"
#include "game/core/MainManager.h"
#include "game/core/Tags.h"
#include "game/core/UIEventsPublisher.h"
#include "game/level/FuelController.h"
#include "game/level/PickupSphere.h"
#include "game/level/StartLevelController.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Skylark {

namespace {
using engine::Vector3;
using engine::Mathf::Clamp;
using engine::Mathf::Rad2Deg;

// Below this forward speed the heading is read from the nose rather than from the track.
constexpr float kTrackSpeed = 5;
// Horizontal distance below which the height error is no longer steepened further, so that
// the pilot does not stand the aircraft on its tail next to a pickup.
constexpr float kMinimumClimbRun = 18;
// Height above the ground below which the pilot banks only gently.
constexpr float kLowBankHeight = 6;
// Heading error beyond which a pickup may lie inside the aircraft's turn.
constexpr float kTurnRoomHeadingError = 45;
constexpr float kGravity = 9.81f;
constexpr float kDeg2Rad = engine::Mathf::Deg2Rad;
// How much a wrong flight path piles up into extra nose-up (per degree-second), and its cap.
constexpr float kClimbIntegralRate = 0.6f;
constexpr float kClimbIntegralLimit = 12;
// Degrees of flight path below the wanted one at which the bank is cut back the most.
constexpr float kSinkingBankFade = 15;
// A target behind the aircraft and nearer than this (metres, flat) was flown past.
constexpr float kMissedDistance = 60;
// The turn radius that route planning allows for (metres).
constexpr float kPlanningTurnRadius = 150;
// Points along each leg of the curve the pilot follows.
constexpr size_t kCurveSamples = 24;
// How far the pilot looks down for the ground: beyond it there is none to speak of.
constexpr float kGroundProbeLength = 400;
// Attempts at a ray cast that keeps meeting the aircraft's own colliders.
constexpr int kOwnHitRetries = 4;

float Heading(const Vector3& direction) {
    return std::atan2(direction.x, direction.z) * Rad2Deg;
}

}  // namespace

void DemoPilot::OnEnable() {
    _climbIntegral = 0;
}

void DemoPilot::Start() {
    _startTime = engine::Time::time();
    FindPickups();
    if (route.empty()) PlanRoute();
    // Room for the whole route and a curve of three legs, so that flying takes none.
    _stops.reserve(std::max(route.size(), _plannedRoute.size()));
    _curve.reserve(3 * kCurveSamples + 1);
}

void DemoPilot::FixedUpdate() {
    if (!FindAircraft()) return;
    // Rolling for take-off: the aircraft holds itself level until it flies.
    Vector3 position = AircraftCentre();
    bool onGround = position.y - GroundHeightBelow(position) < 3;
    if (_airplane->ForwardSpeed() < takeOffSpeed && onGround) {
        WriteAxes({});
        return;
    }
    PickupSphere* target = NextTarget();
    if (target != _lastTarget.get()) {
        _legStart = position;
        Vector3 velocity = _body->velocity();
        _legDirection =
            glm::length(velocity) > 1 ? glm::normalize(velocity) : _aircraft->transform().forward();
    }
    _lastTarget = target;
    if (target) NoteMissed(*target);
    Vector3 aim = target ? AimPoint(*target) : position + _aircraft->transform().forward() * 100.0f;
    Attitude attitude = Steer(aim);
    if (!AvoidObstacle(attitude)) FloorClimb(attitude);
    WriteAxes(attitude);
}

void DemoPilot::Update() {
    PressPlayWhenWaiting();
    if (FuelController* fuel = Fuel()) _lowestFuel = std::min(_lowestFuel, fuel->fuelAmount());
    ReportWhenOver();
}

// Like a player, the pilot first presses Play when the level waits on its start menu.
void DemoPilot::PressPlayWhenWaiting() {
    if (_pressedPlay) return;
    _pressedPlay = true;
    auto* starter = engine::FindObjectOfType<StartLevelController>();
    if (!starter || starter->levelStarted() || starter->playOnStart) return;
    if (auto* publisher = engine::FindObjectOfType<UIEventsPublisher>()) publisher->PublishPlay();
}

void DemoPilot::OnDisable() {
    // Hands the stick back centred.
    engine::VirtualInput::SetAxis("Roll", 0);
    engine::VirtualInput::SetAxis("Pitch", 0);
}

bool DemoPilot::FindAircraft() {
    if (_aircraft && _aircraft->activeInHierarchy() && _airplane && _body) return true;
    _aircraft = {};
    for (engine::GameObject* candidate : engine::GameObject::FindGameObjectsWithTag(Tags::Player)) {
        auto* airplane = candidate->GetComponent<AeroplaneController>();
        auto* body = candidate->GetComponent<engine::Rigidbody>();
        if (!airplane || !body) continue;
        _aircraft = candidate;
        _airplane = airplane;
        _body = body;
        _input = candidate->GetComponent<AirplaneUserControl>();
        _climbIntegral = 0;
        return true;
    }
    return false;
}

void DemoPilot::FindPickups() {
    _pickups.clear();
    _pickupsTotal = 0;
    // Pickups switched on later count when collected, as the level's own count does.
    for (PickupSphere* pickup : engine::FindObjectsOfType<PickupSphere>(true)) {
        _pickups.emplace_back(pickup);
        if (pickup->isActiveAndEnabled()) ++_pickupsTotal;
    }
}

bool DemoPilot::Collected(const PickupSphere& pickup) { return pickup.activated(); }

bool DemoPilot::Waiting(const PickupSphere* pickup) {
    return pickup && pickup->isActiveAndEnabled() && !Collected(*pickup);
}

// The route is flown on from the furthest stop collected so far. A stop flown past is left
// for later and comes round again once the others are done.
PickupSphere* DemoPilot::NextTarget() const {
    const std::vector<PickupSphere*>& stops = RouteStops();
    int furthest = -1;
    for (int i = 0; i < static_cast<int>(stops.size()); ++i)
        if (stops[i] && Collected(*stops[i])) furthest = i;
    for (bool takeMissed : {false, true}) {
        int count = static_cast<int>(stops.size());
        for (int step = 1; step <= count; ++step) {
            PickupSphere* pickup = stops[(furthest + step) % count];
            if (Waiting(pickup) && (takeMissed || !Missed(pickup))) return pickup;
        }
    }
    return CheapestTarget();
}

const std::vector<PickupSphere*>& DemoPilot::RouteStops() const {
    std::vector<PickupSphere*>& stops = _stops;
    stops.clear();
    for (const auto& stop : route)
        stops.push_back(stop ? stop->GetComponent<PickupSphere>() : nullptr);
    if (route.empty())
        for (const auto& stop : _plannedRoute)
            stops.push_back(stop.get());
    return stops;
}

// Without an authored route, the pickups in the order a pilot would take them from the start:
// each the cheapest to reach from the one before, arriving along the leg that led there.
void DemoPilot::PlanRoute() {
    _plannedRoute.clear();
    auto players = engine::GameObject::FindGameObjectsWithTag(Tags::Player);
    if (players.empty()) return;
    Vector3 from = players.front()->transform().position();
    Vector3 heading = players.front()->transform().forward();
    std::vector<PickupSphere*> left;
    for (const auto& pickup : _pickups)
        if (Waiting(pickup.get())) left.push_back(pickup.get());
    while (!left.empty()) {
        auto cheapest = std::min_element(left.begin(), left.end(), [&](auto* a, auto* b) {
            return LegCost(from, heading, a->transform().position()) <
                   LegCost(from, heading, b->transform().position());
        });
        Vector3 to = (*cheapest)->transform().position();
        if (glm::distance(to, from) > 1) heading = glm::normalize(to - from);
        from = to;
        _plannedRoute.emplace_back(*cheapest);
        left.erase(cheapest);
    }
}

bool DemoPilot::Missed(const PickupSphere* pickup) const {
    return std::any_of(_missed.begin(), _missed.end(),
                       [pickup](const auto& missed) { return missed.get() == pickup; });
}

// The target lies behind and close by: it was flown past.
void DemoPilot::NoteMissed(PickupSphere& target) {
    Vector3 to = target.transform().position() - AircraftCentre();
    if (glm::dot(to, _body->velocity()) >= 0 || std::hypot(to.x, to.z) > kMissedDistance) return;
    if (!Missed(&target)) _missed.emplace_back(&target);
    // Once every stop left has been missed, they are all flown for again.
    bool othersLeft = false;
    for (PickupSphere* pickup : RouteStops())
        if (Waiting(pickup) && !Missed(pickup)) othersLeft = true;
    if (!othersLeft) _missed.clear();
}

PickupSphere* DemoPilot::CheapestTarget() const {
    PickupSphere* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    for (const auto& pickup : _pickups) {
        if (!Waiting(pickup.get())) continue;
        float cost = LegCost(AircraftCentre(), _body->velocity(), pickup->transform().position());
        if (cost < bestCost) {
            bestCost = cost;
            best = pickup.get();
        }
    }
    return best;
}

// The distance to a pickup, plus the way round that turning from `heading` to face it adds.
float DemoPilot::LegCost(const Vector3& from, const Vector3& heading, const Vector3& to) {
    float turn = std::abs(engine::Mathf::DeltaAngle(Heading(heading), Heading(to - from)));
    return glm::distance(from, to) + turn * kDeg2Rad * kPlanningTurnRadius * 2;
}

// A point a little ahead on a smooth curve from where the pilot set off, through the pickup
// and on through the next stops of the route, so that the aircraft arrives at the pickup
// already turning for the next one instead of overshooting after it.
Vector3 DemoPilot::AimPoint(const PickupSphere& target) const {
    const std::vector<Vector3>& curve = CurveAhead(target);
    Vector3 position = AircraftCentre();
    size_t nearest = 0;
    float nearestDistance = std::numeric_limits<float>::max();
    // Only the first leg, up to the pickup, is searched: the aircraft is on it.
    for (size_t i = 0; i <= kCurveSamples && i < curve.size(); ++i) {
        float distance = glm::distance(curve[i], position);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = i;
        }
    }
    float ahead = std::max(glm::length(_body->velocity()), 10.0f) * aimAheadSeconds;
    for (size_t i = nearest; i + 1 < curve.size(); ++i) {
        float step = glm::distance(curve[i], curve[i + 1]);
        if (step >= ahead) return curve[i] + (curve[i + 1] - curve[i]) * (ahead / step);
        ahead -= step;
    }
    return curve.back();
}

// Catmull-Rom legs through the leg's start, the pickup and up to two later stops, sampled
// kCurveSamples times each. The start is entered along the direction the aircraft had there.
const std::vector<Vector3>& DemoPilot::CurveAhead(const PickupSphere& target) const {
    // Before the start, the start, the pickup, up to two later stops, and one beyond.
    std::array<Vector3, 6> points;
    Vector3 pickup = target.transform().position();
    points[0] = _legStart - _legDirection * glm::distance(pickup, _legStart);
    points[1] = _legStart;
    points[2] = pickup;
    size_t count = 3 + LaterStops(target, &points[3]);
    points[count] = 2.0f * points[count - 1] - points[count - 2];
    ++count;
    std::vector<Vector3>& curve = _curve;
    curve.clear();
    for (size_t leg = 1; leg + 2 < count; ++leg) {
        const Vector3 &a = points[leg - 1], &b = points[leg], &c = points[leg + 1],
                      &d = points[leg + 2];
        for (size_t k = 0; k < kCurveSamples; ++k) {
            float t = static_cast<float>(k) / kCurveSamples;
            float t2 = t * t, t3 = t2 * t;
            curve.push_back(0.5f *
                            (2.0f * b + (c - a) * t + (2.0f * a - 5.0f * b + 4.0f * c - d) * t2 +
                             (3.0f * b - a - 3.0f * c + d) * t3));
        }
    }
    curve.push_back(points[count - 2]);
    return curve;
}

// The next stops of the route after `target` that are still to be collected, at most two.
size_t DemoPilot::LaterStops(const PickupSphere& target, Vector3* stops) const {
    const std::vector<PickupSphere*>& all = RouteStops();
    int count = static_cast<int>(all.size());
    auto at = std::find(all.begin(), all.end(), &target);
    if (at == all.end()) return 0;
    int index = static_cast<int>(at - all.begin());
    size_t found = 0;
    for (int step = 1; step < count && found < 2; ++step) {
        PickupSphere* pickup = all[(index + step) % count];
        if (Waiting(pickup) && !Missed(pickup)) stops[found++] = pickup->transform().position();
    }
    return found;
}

DemoPilot::Attitude DemoPilot::Steer(const Vector3& target) {
    Vector3 position = AircraftCentre();
    Vector3 velocity = _body->velocity();
    Vector3 track =
        _airplane->ForwardSpeed() > kTrackSpeed ? velocity : _aircraft->transform().forward();
    float speed = std::max(glm::length(velocity), 1.0f);
    float height = position.y - GroundHeightBelow(position);
    float bankLimit = maxBankAngle * Clamp(height / kLowBankHeight, 0.35f, 1.0f);
    Attitude attitude;
    attitude.bankDegrees = SteerBank(target - position, track, speed, bankLimit);
    float sinking = 0;
    attitude.climbDegrees = SteerClimb(target - position, velocity, speed, sinking);
    // A steep bank sheds height: while the aircraft sinks below its path, it banks less.
    attitude.bankDegrees *= Clamp(1 - sinking / kSinkingBankFade, 0.4f, 1.0f);
    return attitude;
}

// The bank for the sideways acceleration that swings the track onto the aim point: twice the
// speed squared over the distance to it, times the sine of the angle it lies off the track.
// Aimed at a point a fixed time ahead on the line, this settles onto the line without
// overshooting and holds a curve of legs smoothly.
float DemoPilot::SteerBank(const Vector3& to, const Vector3& track, float speed, float bankLimit) {
    float headingError = engine::Mathf::DeltaAngle(Heading(track), Heading(to));
    float distance = std::max(std::hypot(to.x, to.z), 1.0f);
    float lateral = 2 * speed * speed / distance * std::sin(headingError * kDeg2Rad);
    if (std::abs(headingError) > 90) lateral = std::copysign(kGravity * 4, headingError);
    float bank = Clamp(std::atan2(lateral, kGravity) * Rad2Deg, -bankLimit, bankLimit);
    // A pickup inside the circle the aircraft would turn on cannot be reached by turning:
    // fly on, wings level, until it is outside.
    float radius = speed * speed / (kGravity * std::tan(std::max(bankLimit, 10.0f) * kDeg2Rad));
    Vector3 flat = glm::normalize(Vector3{track.x, 0, track.z} + Vector3{1e-6f, 0, 0});
    Vector3 right{flat.z, 0, -flat.x};
    Vector3 centre = right * (bank >= 0 ? radius : -radius);
    if (std::abs(headingError) > kTurnRoomHeadingError &&
        glm::length(Vector3{to.x, 0, to.z} - centre) < radius)
        bank = 0;
    return bank;
}

// The nose attitude that flies a straight line to the pickup's height; `sinking` is how far
// the flight path is below that line (degrees).
float DemoPilot::SteerClimb(const Vector3& to, const Vector3& velocity, float speed,
                            float& sinking) {
    float run = std::hypot(to.x, to.z);
    float climbRun = std::max(glm::length(velocity) * climbRunSeconds, kMinimumClimbRun);
    float wantedPath = std::atan2(to.y, std::max(run, climbRun)) * Rad2Deg;
    wantedPath = Clamp(wantedPath, -maxDiveAngle, maxClimbAngle);
    float path = std::asin(Clamp(velocity.y / speed, -1, 1)) * Rad2Deg;
    float dt = engine::Time::fixedDeltaTime();
    // The integral is the pilot's trim: what a bank or a slow climb takes on top.
    _climbIntegral = Clamp(_climbIntegral + (wantedPath - path) * kClimbIntegralRate * dt,
                           -kClimbIntegralLimit, kClimbIntegralLimit);
    sinking = std::max(0.0f, wantedPath - path);
    float climb = wantedPath + flightPathGain * (wantedPath - path) + _climbIntegral;
    return Clamp(climb, -maxDiveAngle - 10, maxClimbAngle + 15);
}

// Keeps the aircraft over the ground below it and just ahead; returns the climb it asked for.
float DemoPilot::FloorClimb(Attitude& attitude) const {
    Vector3 position = AircraftCentre();
    Vector3 velocity = _body->velocity();
    float ground = GroundHeightBelow(position);
    for (float seconds : {lookAheadSeconds * 0.5f, lookAheadSeconds})
        ground = std::max(ground, GroundHeightBelow(position + velocity * seconds));
    float shortfall = ground + minimumAltitude - position.y;
    if (shortfall <= 0) return 0;
    float climb = Clamp(4 + shortfall * 2, 4, maxClimbAngle + 10);
    attitude.climbDegrees = std::max(attitude.climbDegrees, climb);
    // Wings nearly level until the ground is safely below again.
    float bankLimit = Clamp(maxBankAngle - shortfall * 6, 15, maxBankAngle);
    attitude.bankDegrees = Clamp(attitude.bankDegrees, -bankLimit, bankLimit);
    return climb;
}

// Something solid on the flight path before the target: a wall or a pillar is climbed over and
// turned away from, what hangs above the target (an arch's lintel) is dived under.
bool DemoPilot::AvoidObstacle(Attitude& attitude) const {
    Vector3 position = AircraftCentre();
    Vector3 velocity = _body->velocity();
    float speed = glm::length(velocity);
    if (speed < 1) return false;
    Vector3 direction = velocity / speed;
    PickupSphere* target = NextTarget();
    float targetDistance = target ? glm::distance(target->transform().position(), position)
                                  : std::numeric_limits<float>::max();
    float reach = std::min(speed * lookAheadSeconds, targetDistance - 4);
    engine::RaycastHit hit;
    Vector3 origin = position;
    for (int attempt = 0;; ++attempt) {
        if (attempt == kOwnHitRetries || reach <= 0) return false;
        if (!engine::Physics::Raycast(origin, direction, hit, reach)) return false;
        if (hit.rigidbody != _body.get()) break;
        origin = hit.point + direction * 0.05f;
        reach -= hit.distance + 0.05f;
    }
    if (target && hit.point.y > target->transform().position().y + 2) {
        attitude.climbDegrees = std::min(attitude.climbDegrees, -maxDiveAngle);
        return true;
    }
    attitude.climbDegrees = maxClimbAngle + 10;
    Vector3 away{hit.normal.x, 0, hit.normal.z};
    bool wall = glm::length(away) > 0.5f && hit.point.y > position.y - 2;
    if (wall) {
        float side =
            engine::Mathf::DeltaAngle(Heading(direction), Heading(away)) > 0 ? 1.0f : -1.0f;
        attitude.bankDegrees = side * maxBankAngle;
    }
    return true;
}

// The world height of the first solid thing straight below `point`, looking down from the
// aircraft's height, so that a bridge or an arch overhead does not count.
float DemoPilot::GroundHeightBelow(const Vector3& point) const {
    Vector3 origin{point.x, AircraftCentre().y + 1, point.z};
    engine::RaycastHit hit;
    float reach = kGroundProbeLength;
    for (int attempt = 0; attempt < kOwnHitRetries; ++attempt) {
        if (!engine::Physics::Raycast(origin, -engine::Vec3::up, hit, reach)) break;
        if (hit.rigidbody != _body.get()) return hit.point.y;
        origin = hit.point - engine::Vec3::up * 0.05f;
        reach -= hit.distance + 0.05f;
    }
    return origin.y - kGroundProbeLength;
}

// Where the aircraft is, for steering: its centre of mass rather than the foot of its gear.
Vector3 DemoPilot::AircraftCentre() const {
    return _body->worldCenterOfMass();
}

void DemoPilot::WriteAxes(const Attitude& attitude) {
    float maxRoll = _input ? _input->maxRollAngle : 80.0f;
    float maxPitch = _input ? _input->maxPitchAngle : 80.0f;
    // The "Pitch" axis pushes the nose down; an inverted-pitch player pulls for it instead.
    float pitchSign = ControlsPrefs::IsInversePitch() ? 1.0f : -1.0f;
    engine::VirtualInput::SetAxis("Roll", Clamp(attitude.bankDegrees / maxRoll, -1, 1));
    engine::VirtualInput::SetAxis("Pitch",
                                  Clamp(pitchSign * attitude.climbDegrees / maxPitch, -1, 1));
}

FuelController* DemoPilot::Fuel() {
    if (!_fuel) _fuel = engine::FindObjectOfType<FuelController>();
    return _fuel.get();
}

MainManager* DemoPilot::Hub() {
    if (!_hub) _hub = engine::FindObjectOfType<MainManager>();
    return _hub.get();
}

void DemoPilot::ReportWhenOver() {
    if (_reported) return;
    int32_t collected = CollectedCount();
    MainManager* hub = Hub();
    bool over = hub ? hub->bFailed : collected >= _pickupsTotal && _pickupsTotal > 0;
    if (!over) return;
    _reported = true;
    FuelController* fuel = Fuel();
    engine::Log::Info(fmt::format(
        "DEMO: {}/{} pickups, score {}, {:.1f} s, fuel {:.2f} (lowest {:.2f}), {}", collected,
        _pickupsTotal, hub ? hub->iCurrentScore : 0, engine::Time::time() - _startTime,
        fuel ? fuel->fuelAmount() : 0.0f, _lowestFuel, Outcome(collected)));
}

int32_t DemoPilot::CollectedCount() const {
    int32_t collected = 0;
    for (const auto& pickup : _pickups)
        if (pickup && Collected(*pickup)) ++collected;
    return collected;
}

std::string DemoPilot::Outcome(int32_t collected) const {
    if (collected >= _pickupsTotal) return "completed";
    auto* hub = engine::FindObjectOfType<MainManager>();
    if (hub && hub->iGameOverType == 1) return "failed, out of lives";
    return "failed, out of fuel";
}

void DemoPilot::Reflect(engine::TypeBuilder<DemoPilot>& type) {
    type.Field("route", &DemoPilot::route)
        .Field("minimumAltitude", &DemoPilot::minimumAltitude)
        .Field("maxBankAngle", &DemoPilot::maxBankAngle)
        .Field("maxClimbAngle", &DemoPilot::maxClimbAngle)
        .Field("maxDiveAngle", &DemoPilot::maxDiveAngle)
        .Field("flightPathGain", &DemoPilot::flightPathGain)
        .Field("aimAheadSeconds", &DemoPilot::aimAheadSeconds)
        .Field("climbRunSeconds", &DemoPilot::climbRunSeconds)
        .Field("lookAheadSeconds", &DemoPilot::lookAheadSeconds)
        .Field("takeOffSpeed", &DemoPilot::takeOffSpeed)
        .PrivateField("_pickupsTotal", &DemoPilot::_pickupsTotal)
        .PrivateField("_reported", &DemoPilot::_reported);
}

namespace {
const GameType<DemoPilot> registration("DemoPilot");
}  // namespace

}  // namespace Skylark
