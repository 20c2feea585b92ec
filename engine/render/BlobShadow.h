#pragma once
// A soft dark disc on the ground under an object: the cheap shadow that tells the player how
// high an aircraft or a pickup floats. Each frame, after LateUpdate, it looks straight down for
// the ground: first through the ground probe (the runtime points it at the physics ray cast),
// then at any Terrain below, and last at the plane y = 0. The disc lies on what it found,
// turned to its slope, and fades and shrinks the higher the object is above it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

#include <functional>
#include <vector>

namespace engine {

template <class T>
class EnabledList;

struct GroundHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 1, 0};
};

// Looks straight down from `origin` for ground within `maxDistance` on the layers of
// `layerMask`; true with the hit filled in when there is some.
using GroundProbe =
    std::function<bool(const Vector3& origin, float maxDistance, int layerMask, GroundHit& hit)>;

class BlobShadow : public Behaviour {
public:
    float radius = 1.0f;        // metres, when the object sits on the ground
    float opacity = 0.5f;       // darkness at the centre, 0..1
    float maxDistance = 60.0f;  // no shadow when the ground is farther below than this
    int layerMask = ~(1 << 2);  // what the probe may land on: all but the Ignore Raycast layer

    static void Reflect(TypeBuilder<BlobShadow>& type);

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

    // Where the disc lies, as of this frame's LateUpdate.
    bool hasGround() const { return hasGround_; }
    const GroundHit& ground() const { return ground_; }
    // The disc's radius and darkness now: smaller and fainter the higher the object.
    float currentRadius() const;
    float currentOpacity() const;

    // Enabled shadows on active objects.
    static const std::vector<BlobShadow*>& allShadows();
    // Installed for the running engine: call after the engine is made (each engine starts
    // with none). An empty probe removes it.
    static void SetGroundProbe(GroundProbe probe);

private:
    bool FindGround(const Vector3& origin, GroundHit& hit) const;

    static EnabledList<BlobShadow>& enabledList();
    int listSlot_ = -1;
    bool hasGround_ = false;
    GroundHit ground_;
    float height_ = 0;  // of the object above the ground
};

}  // namespace engine
