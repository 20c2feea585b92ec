/*
 * Runs particle effects on the CPU. Play and playOnAwake both lead to PlaySelf, which sets up a
 * cycle; LateUpdate then calls Simulate, which ages and moves the existing particles first and
 * emits new ones after, through Emit and EmitOne, while emitting_ is set. When a cycle that does
 * not loop ends, playing_ outlasts emitting_ until the last particle is gone. SizeOf and ColorOf
 * work out a particle's look from its age when asked, so Simulate never updates either.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/backend/EnabledList.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float kStandardGravity = 9.81f;
constexpr float kShortestCycle = 1e-3f;  // seconds; a zero duration would loop forever

}  // namespace

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& type) {
    type.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .EnumField("simulationSpace", &ParticleSystem::simulationSpace,
                   EnumNames{{"Local", "World"}})
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burstCount", &ParticleSystem::burstCount)
        .EnumField("shape", &ParticleSystem::shape, EnumNames{{"Sphere", "Cone"}})
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("sizeOverLifetimeStart", &ParticleSystem::sizeOverLifetimeStart)
        .Field("sizeOverLifetimeEnd", &ParticleSystem::sizeOverLifetimeEnd)
        .Field("colorOverLifetimeStart", &ParticleSystem::colorOverLifetimeStart)
        .Field("colorOverLifetimeEnd", &ParticleSystem::colorOverLifetimeEnd)
        .EnumField("blendMode", &ParticleSystem::blendMode, EnumNames{{"Alpha", "Additive"}})
        .PrivateField("isPlaying", &ParticleSystem::playing_)
        .PrivateField("isEmitting", &ParticleSystem::emitting_)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Clear", &ParticleSystem::Clear);
}

void ParticleSystem::Awake() {
    // The clamp keeps a negative maxParticles from turning into a huge size_t; a system that needs
    // more than 256 grows its vector as it emits.
    particles_.reserve(static_cast<size_t>(std::clamp(maxParticles, 0, 256)));
}

void ParticleSystem::OnEnable() {
    enabledList().Add(*this);
    startPending_ = true;
}

void ParticleSystem::LateUpdate() {
    // Decided here rather than on enabling, so that code adding a system can still turn
    // playOnAwake off before it starts.
    if (startPending_) {
        startPending_ = false;
        // Comes before Simulate so that the first burst and stream can appear in this same frame.
        if (playOnAwake) PlaySelf();
    }
    Simulate(Time::deltaTime());
}

void ParticleSystem::OnDisable() {
    enabledList().Remove(*this);
    StopSelf();
    particles_.clear();
    playing_ = false;
}

void ParticleSystem::Play() {
    ForEachInHierarchy([](ParticleSystem& system) { system.PlaySelf(); });
}

void ParticleSystem::Stop() {
    ForEachInHierarchy([](ParticleSystem& system) { system.StopSelf(); });
}

void ParticleSystem::Clear() {
    ForEachInHierarchy([](ParticleSystem& system) { system.particles_.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (emitting_ || !particles_.empty()) return true;
    if (!withChildren) return false;
    bool alive = false;
    // The cast is needed because ForEachInHierarchy is not const; the visitor only reads. Passing
    // false makes each system answer for itself alone, as the walk already covers those below.
    const_cast<ParticleSystem*>(this)->ForEachInHierarchy(
        [&alive](ParticleSystem& system) { alive = alive || system.IsAlive(false); });
    return alive;
}

bool ParticleSystem::isEmitting() const {
    return emitting_;
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0) return;
    Vector3 gravity{0, -kStandardGravity * gravityModifier, 0};
    // Gravity points down in the world, so for local particles it is turned into the object's
    // axes, afresh on each step because the object may have turned.
    if (simulationSpace == ParticleSpace::Local)
        gravity = transform().InverseTransformVector(gravity);
    for (size_t i = 0; i < particles_.size();) {
        Particle& particle = particles_[i];
        particle.age += seconds;
        if (particle.age >= particle.lifetime) {
            // The last particle fills the gap, and i stays put so that the one moved here is aged
            // in this step too.
            particle = particles_.back();  // order does not matter: drawing sorts its own
            particles_.pop_back();
            continue;
        }
        // Velocity changes before position: from rest at standard gravity, a step of 0.1 s gives
        // 0.981 m/s and a fall of 0.0981 m.
        particle.velocity += gravity * seconds;
        particle.position += particle.velocity * seconds;
        ++i;
    }
    if (!emitting_) {
        if (particles_.empty()) playing_ = false;
        return;
    }
    float cycle = std::max(duration, kShortestCycle);
    if (burstDue_) {
        // The burst goes ahead of the stream, so it has first claim on the room left. Zero spread
        // gives all its particles age 0.
        Emit(burstCount, 0);
        burstDue_ = false;
    }
    // Only the part of the step that lies inside the cycle emits.
    float emitting = std::min(seconds, cycle - cycleTime_);
    float rate = emissionRate > 0 ? std::min(emissionRate, kMostParticles * 1.0f) : 0.0f;  // NaN: 0
    emissionDebt_ += rate * emitting;
    // Never more owed than there is room for, so that the count stays a whole number in range.
    emissionDebt_ = std::min(emissionDebt_, static_cast<float>(Room()));
    auto owed = static_cast<int>(emissionDebt_);
    // The fraction is carried over: at 10 a second and steps of 0.0625 s the debt goes 0.625, then
    // 1.25, which emits one and keeps 0.25.
    emissionDebt_ -= static_cast<float>(owed);
    Emit(owed, emitting);
    cycleTime_ += seconds;
    if (cycleTime_ < cycle) return;
    if (looping) {
        // Keeps the overrun so that cycles do not drift: 5.02 s into a 5 s cycle becomes 0.02. The
        // burst now due goes out in the next step.
        cycleTime_ = std::fmod(cycleTime_, cycle);
        burstDue_ = true;
    } else {
        cycleTime_ = cycle;
        emitting_ = false;
    }
}

float ParticleSystem::SizeOf(const Particle& particle) const {
    // A particle without a lifetime counts as at its end, which avoids dividing by zero. With
    // startSize 2 and a size going from 1 to 0, an age of 1 s out of 4 gives 2 * 0.75 = 1.5.
    float t = particle.lifetime > 0 ? particle.age / particle.lifetime : 1.0f;
    return particle.size * Mathf::Lerp(sizeOverLifetimeStart, sizeOverLifetimeEnd, t);
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    float t = particle.lifetime > 0 ? particle.age / particle.lifetime : 1.0f;
    Color over = Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, t);
    const Color& c = particle.color;
    return {c.r * over.r, c.g * over.g, c.b * over.b, c.a * over.a};
}

const std::vector<ParticleSystem*>& ParticleSystem::allSystems() {
    return enabledList().items();
}

void ParticleSystem::PlaySelf() {
    if (playing_ || !isActiveAndEnabled()) return;
    // Seeded once only: playing again carries on the same random sequence instead of repeating it.
    // Zero marks a generator not yet seeded, so both sources give a nonzero value.
    if (randomState_ == 0)
        randomState_ = randomSeed != 0 ? static_cast<uint32_t>(randomSeed)
                                       : static_cast<uint32_t>(Random::Range(1, 0x7fffffff));
    playing_ = emitting_ = burstDue_ = true;
    cycleTime_ = 0;
    emissionDebt_ = 0;
}

void ParticleSystem::StopSelf() {
    emitting_ = burstDue_ = false;
    // Cleared at once, even with particles still in flight, so that a following Play starts a new
    // cycle.
    playing_ = false;
}

// This system and those on the active objects below it.
template <class Visit>
void ParticleSystem::ForEachInHierarchy(Visit visit) {
    visit(*this);
    auto descend = [&visit](const Transform& parent, auto& self) -> void {
        for (const Transform* child : parent.children()) {
            // An inactive child is skipped along with everything below it.
            if (!child->gameObject().activeInHierarchy()) continue;
            if (auto* system = child->gameObject().GetComponent<ParticleSystem>()) visit(*system);
            self(*child, self);
        }
    };
    descend(transform(), descend);
}

// `spreadSeconds` spreads a stream's particles over the frame, so that it comes out smooth
// instead of in clumps a frame apart.
void ParticleSystem::Emit(int count, float spreadSeconds) {
    for (int i = 0; i < count; ++i) {
        if (Room() <= 0) return;
        // The first particle is the oldest: four spread over 0.02 s get ages 0.0175, 0.0125,
        // 0.0075 and 0.0025.
        EmitOne(spreadSeconds *
                (1.0f - (static_cast<float>(i) + 0.5f) / static_cast<float>(count)));
    }
}

int ParticleSystem::Room() const {
    // Never below zero, even when maxParticles is negative or has been lowered under the number
    // alive.
    return std::max(std::min(maxParticles, kMostParticles) - particleCount(), 0);
}

void ParticleSystem::EmitOne(float preAge) {
    Vector3 position, direction;
    if (shape == ParticleShape::Sphere) {
        position = RandomInsideSphere() * shapeRadius;
        float length = glm::length(position);
        // A point at the very centre has no outward direction, as with a shapeRadius of 0, so a
        // random one is drawn.
        direction = length > 1e-5f ? position / length
                                   : glm::normalize(RandomInsideSphere() + Vector3{0, 1e-3f, 0});
    } else {
        float angle = NextRandom() * 2 * Mathf::PI;
        float reach = std::sqrt(NextRandom());  // even over the disc's area
        Vector2 across{std::cos(angle) * reach, std::sin(angle) * reach};
        position = Vector3{across.x, across.y, 0} * shapeRadius;
        // The tilt grows from the centre to the rim: at a shapeAngle of 45, a particle from the
        // rim leaves at 45 degrees and one from halfway out at about 27. The limit of 89 keeps the
        // tangent finite.
        float spread = std::tan(std::clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
        direction = glm::normalize(Vector3{across.x * spread, across.y * spread, 1});
    }
    Vector3 velocity = direction * startSpeed;
    if (simulationSpace == ParticleSpace::World) {
        // Converted once, at birth, so later moves of the object leave the particle alone.
        position = transform().TransformPoint(position);
        velocity = transform().TransformDirection(direction) * startSpeed;
    }
    Particle particle{position, velocity, 0, std::max(startLifetime, 0.0f), startSize, startColor};
    particles_.push_back(particle);
    if (preAge > 0) {
        Particle& added = particles_.back();
        // Capped so that age over lifetime never starts above 1.
        added.age = std::min(preAge, added.lifetime);
        added.position += added.velocity * added.age;
    }
}

// xorshift32: small, fast and the same on every machine.
float ParticleSystem::NextRandom() {
    // Zero must be replaced, since xorshift would return zero from it forever.
    uint32_t x = randomState_ ? randomState_ : 1u;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    randomState_ = x;
    // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1.
    return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

Vector3 ParticleSystem::RandomInsideSphere() {
    for (;;) {
        Vector3 p{NextRandom() * 2 - 1, NextRandom() * 2 - 1, NextRandom() * 2 - 1};
        // Points in the cube but outside the ball are thrown away, which keeps the spread even;
        // about half the tries pass.
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

EnabledList<ParticleSystem>& ParticleSystem::enabledList() {
    // Created on first use, so it does not depend on the order in which static objects are set up.
    static EnabledList<ParticleSystem> list("particle systems", &ParticleSystem::listSlot_);
    return list;
}

namespace {
const ComponentType<ParticleSystem> registration(RenderTypes(), "ParticleSystem");
}  // namespace

}  // namespace engine
