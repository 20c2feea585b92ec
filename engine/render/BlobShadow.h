#pragma once
// A soft dark disc on the ground under an object: the cheap shadow that tells the player how
// high an aircraft or a pickup floats. It looks straight down for the ground: first through the
// ground probe (the runtime points it at the physics ray cast), then at any Terrain below, and
// last at the plane y = 0. The disc lies on what it found, turned to its slope, and fades and
// shrinks the higher the object is above it.
//
// It looks when asked where the disc lies (the renderer asks as it draws), so a run that draws
// nothing never looks; and it asks the probe again only once its object has moved, its settings
// have changed or the ground below may have changed (see GroundWatch).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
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

// Tells a shadow whether what the probe found below it may have changed since, so that the
// shadow of an object that keeps still asks the probe again only then. Without a watch a shadow
// asks the probe once in each frame it is drawn.
struct GroundWatch {
    // Grows with every change of what the probe may land on, the motion of `moving` things aside.
    std::function<uint64_t()> revision;
    // Whether something that moves (a rigid body) reaches into the box now.
    std::function<bool(const Vector3& low, const Vector3& high)> movingWithin;
};

class BlobShadow : public Behaviour {
public:
    float radius = 1.0f;        // metres, when the object sits on the ground
    float opacity = 0.5f;       // darkness at the centre, 0..1
    float maxDistance = 60.0f;  // no shadow when the ground is farther below than this
    int layerMask = ~(1 << 2);  // what the probe may land on: all but the Ignore Raycast layer

    static void Reflect(TypeBuilder<BlobShadow>& type);

    void OnEnable() override;
    void OnDisable() override;

    // Where the disc lies now, while the shadow is enabled on an active object (it keeps what
    // it last found while it is not).
    bool hasGround() const;
    const GroundHit& ground() const;
    // The disc's radius and darkness now: smaller and fainter the higher the object.
    float currentRadius() const;
    float currentOpacity() const;

    // Enabled shadows on active objects.
    static const std::vector<BlobShadow*>& allShadows();
    // Installed for the running engine: call after the engine is made (each engine starts
    // with neither). An empty probe removes it, an empty watch too.
    static void SetGroundProbe(GroundProbe probe);
    static void SetGroundWatch(GroundWatch watch);

private:
    // What the probe last answered, and what that answer depends on.
    struct ProbeAnswer {
        bool asked = false;
        bool hit = false;
        GroundHit ground;
        Vector3 origin{0, 0, 0};
        float maxDistance = 0;
        int layerMask = 0;
        uint64_t setup = 0;     // which probe and watch answered
        uint64_t revision = 0;  // the watch's, after the probe answered
        bool movingNear = false;
        int64_t frame = -1;
    };

    void LookAgainIfNeeded() const;
    bool AnswerHolds(const Vector3& origin) const;
    void AskProbe(const Vector3& origin) const;
    bool GroundBesidesProbe(const Vector3& origin, GroundHit& hit) const;

    static EnabledList<BlobShadow>& enabledList();
    int listSlot_ = -1;
    mutable ProbeAnswer answer_;
    mutable bool hasGround_ = false;
    mutable GroundHit ground_;
    mutable float height_ = 0;  // of the object above the ground
};

}  // namespace engine
