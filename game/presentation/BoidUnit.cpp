/*
 * Steers and moves one bird each frame. OnEnable and OnDisable keep it listed in BirdNeighbours;
 * Update searches there, sums the three rules, lets SteerToward turn the bird and then moves it
 * along its new forward. Neighbours' poses come from the shared snapshot, while the bird's own
 * pose is read live.
 */
#include "game/presentation/BoidUnit.h"

#include "game/core/GameType.h"
#include "game/presentation/BirdNeighbours.h"

#include "engine/core/Noise.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <cmath>

namespace {

// A direction of length 1, or none for a vector too short to have one.
engine::Vector3 Direction(const engine::Vector3& v) {
    float length = glm::length(v);
    return length > 1e-6f ? v / length : engine::Vector3{0, 0, 0};
}

// Rotations whose quaternions are closer than this (about a twentieth of a degree apart) are
// taken as the same: the turn is done.
constexpr float kSameRotationDot = 0.9999999f;

}  // namespace

void BoidUnit::Awake() {
    // An offset of its own, from 0 to 10, keeps the birds from speeding up and slowing down in
    // unison.
    _noiseOffset = engine::Random::value() * 10;
}

void BoidUnit::OnEnable() {
    BirdNeighbours::Add(*this);
}

void BoidUnit::Update() {
    float deltaTime = engine::Time::deltaTime();
    engine::Transform& pose = transform();
    // A bird whose flock is gone flies on as it was.
    if (!master) {
        pose.SetPosition(pose.position() + pose.forward() * (_speed * deltaTime));
        return;
    }
    const BoidMaster& flock = *master;
    engine::Vector3 position = pose.position();
    engine::Vector3 separation{0, 0, 0};
    // Both sums start with the master, which fills the place of this bird's own entry: the search
    // counts the bird but adds nothing for it. If 4 are found, 3 neighbours and the master make 4
    // terms, and a share of 0.25 gives their mean.
    engine::Vector3 alignment = flock.transform().forward();
    engine::Vector3 cohesion = flock.transform().position();
    int found = 0;
    BirdNeighbours::ForEachWithin(
        position, flock.neighborDistance, flock.searchLayer, [&](const BirdNeighbours::Bird& bird) {
            ++found;
            if (bird.unit == this) return;
            separation += SeparationFrom(position, bird.position, flock.neighborDistance);
            alignment += bird.forward;
            cohesion += bird.position;
        });
    // With nothing found there is nothing to average: only the separation (none) steers.
    engine::Vector3 direction = separation;
    if (found > 0) {
        float share = 1.0f / static_cast<float>(found);
        // The pull to the centre is cut to length 1, so a far-off centre does not drown out the
        // alignment. Separation is a plain sum and grows with the number of close birds.
        direction += alignment * share + Direction(cohesion * share - position);
    }
    // The turn comes before the move, so that pose.forward() below is already the new heading.
    SteerToward(direction, flock.rotationCoefficient, deltaTime);

    float noise = engine::Mathf::PerlinNoise(engine::Time::time(), _noiseOffset);
    // Noise of 0.5 gives the master's speed. With speed 10 and variation 1, noise of 0.75 gives 15
    // and 0.25 gives 5.
    _speed = flock.speed * (1 + (2 * noise - 1) * flock.speedVariation);
    pose.SetPosition(position + pose.forward() * (_speed * deltaTime));
}

void BoidUnit::OnDisable() {
    BirdNeighbours::Remove(*this);
}

engine::Vector3 BoidUnit::GetSeparationVector(const engine::Transform& target) const {
    // Without a master the reach is 0, which makes the push zero.
    float reach = master ? master->neighborDistance : 0;
    return SeparationFrom(transform().position(), target.position(), reach);
}

engine::Vector3 BoidUnit::SeparationFrom(const engine::Vector3& from, const engine::Vector3& target,
                                         float reach) const {
    engine::Vector3 away = from - target;
    float distance = glm::length(away);
    if (!(distance > 0) || !(reach > 0)) return {0, 0, 0};
    // At distance 2.5 with a reach of 10 the push is 0.75; dividing by the distance below gives
    // the result exactly that length. Beyond the reach the clamp makes it zero.
    float push = engine::Mathf::Clamp01(1 - distance / reach);
    return away * (push / distance);
}

void BoidUnit::SteerToward(const engine::Vector3& direction, float rotationCoefficient,
                           float deltaTime) {
    engine::Vector3 heading = Direction(direction);
    if (heading == engine::Vector3{0, 0, 0}) return;
    engine::Quaternion now = transform().rotation();
    engine::Quaternion target = engine::FromToRotation(engine::Vec3::forward, heading);
    // A quaternion and its negative are the same rotation, hence the absolute value.
    if (std::abs(glm::dot(target, now)) >= kSameRotationDot) return;
    // The slerp runs from the target back to the present rotation, so the exponential is the share
    // of the turn still left. With coefficient 5 and a step of 0.02 s it is about 0.905, so the
    // bird turns some 9.5% of the way, at a pace that does not depend on the frame rate.
    transform().SetRotation(engine::Slerp(target, now, std::exp(-rotationCoefficient * deltaTime)));
}

void BoidUnit::Reflect(engine::TypeBuilder<BoidUnit>& type) {
    type.Field("master", &BoidUnit::master)
        .PrivateField("_noiseOffset", &BoidUnit::_noiseOffset)
        .PrivateField("_speed", &BoidUnit::_speed);
}

namespace {
const Skylark::GameType<BoidUnit> registration("BoidUnit");
}  // namespace
