#pragma once
// Sparks, puffs and bursts: particles emitted from a sphere or a cone, flying at startSpeed,
// falling by gravityModifier, changing size and colour over their lifetime, drawn as soft
// camera-facing quads. The simulation runs in LateUpdate in game time, so a paused game (time
// scale 0) holds every particle still; it runs headless too, only the drawing needs a window.
//
// A system plays for `duration` seconds (again and again when `looping`), emitting
// emissionRate particles a second plus burstCount at the start of each cycle. Random numbers
// come from the system's own generator, seeded by randomSeed (or, when that is 0, from the
// engine's random numbers), read when the system first plays, so a run with the same seed
// repeats exactly.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class EnabledList;

enum class ParticleShape {
    Sphere,  // from anywhere inside a ball of shapeRadius, flying outward
    Cone,    // from a disc of shapeRadius across the object's forward (+Z) axis, flying forward
             // and spreading up to shapeAngle degrees from it
};

enum class ParticleSpace {
    Local,  // particles move with the object
    World,  // particles stay where they were emitted
};

enum class ParticleBlend {
    Alpha,     // blended over the scene by alpha
    Additive,  // adds light: glows, sparks, fire
};

class ParticleSystem : public Behaviour {
public:
    // A system holds no more than this, so that content asking for more cannot use up memory.
    static constexpr int kMostParticles = 100000;

    // --- Main ---
    float duration = 5.0f;  // seconds of one cycle of emission
    bool looping = true;
    // Plays whenever the system is switched on (from the LateUpdate of that frame).
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;  // metres per second
    float startSize = 1.0f;   // metres across
    Color startColor{1, 1, 1, 1};
    float gravityModifier = 0.0f;  // times standard gravity (9.81 m/s² down)
    ParticleSpace simulationSpace = ParticleSpace::Local;
    int maxParticles = 1000;  // never more than kMostParticles, whatever the content says
    int randomSeed = 0;
    // --- Emission ---
    float emissionRate = 10.0f;  // particles a second while emitting
    int burstCount = 0;          // particles at once at the start of each cycle
    // --- Shape ---
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1.0f;
    float shapeAngle = 25.0f;
    // --- Over the lifetime: from the first value at birth to the second at death ---
    float sizeOverLifetimeStart = 1.0f;  // times startSize
    float sizeOverLifetimeEnd = 1.0f;
    Color colorOverLifetimeStart{1, 1, 1, 1};  // times startColor
    Color colorOverLifetimeEnd{1, 1, 1, 1};
    // --- Drawing ---
    ParticleBlend blendMode = ParticleBlend::Alpha;

    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        float age;
        float lifetime;
        float size;  // startSize when emitted
        Color color;
    };

    static void Reflect(TypeBuilder<ParticleSystem>& type);

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

    // Starts playing from the beginning of a cycle, with this system's children; a system
    // already playing goes on as it is.
    void Play();
    // Stops emitting, with its children; the particles in flight live out their lifetimes.
    void Stop();
    // Removes every particle, with its children's.
    void Clear();
    // Emitting, or with any particle alive (here or, withChildren, in a system below).
    bool IsAlive(bool withChildren = true) const;
    bool isPlaying() const { return playing_; }
    bool isEmitting() const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle.
    float time() const { return cycleTime_; }

    // Advances the simulation by `seconds` of game time (LateUpdate does this each frame).
    void Simulate(float seconds);
    // A particle's size and colour now, from its age.
    float SizeOf(const Particle& particle) const;
    Color ColorOf(const Particle& particle) const;

    static const std::vector<ParticleSystem*>& allSystems();

private:
    void PlaySelf();
    void StopSelf();
    template <class Visit>
    void ForEachInHierarchy(Visit visit);
    void Emit(int count, float spreadSeconds);
    int Room() const;  // particles that may still be emitted
    void EmitOne(float preAge);
    float NextRandom();  // 0..1
    Vector3 RandomInsideSphere();

    static EnabledList<ParticleSystem>& enabledList();
    int listSlot_ = -1;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool burstDue_ = false;
    bool startPending_ = false;  // switched on, playOnAwake not yet looked at
    float cycleTime_ = 0;
    float emissionDebt_ = 0;  // part of a particle owed to the next frame
    uint32_t randomState_ = 0;
};

}  // namespace engine
