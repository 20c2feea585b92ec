#pragma once
// A small bird, drawn beating its wings: a body with its beak, a tail and two wings, `wingspan`
// metres from tip to tip along its object's x axis, flying along +z. Every bird of the scene is
// drawn in one instanced draw call, whatever their number; each beats its wings
// `flapsPerSecond` times a second of game time, `flapDegrees` above and below level, from a
// point of the beat of its own, so a flock does not beat as one.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace engine {

template <class T>
class EnabledList;

class BirdRenderer : public Behaviour {
public:
    Color color{0.16f, 0.17f, 0.22f, 1};
    float wingspan = 1.2f;
    float flapsPerSecond = 3;
    float flapDegrees = 35;

    static void Reflect(TypeBuilder<BirdRenderer>& type);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The wings' angle above level at game time `time`, in degrees (negative: below).
    float FlapAngle(double time) const;

    static const std::vector<BirdRenderer*>& allBirds();

private:
    static EnabledList<BirdRenderer>& enabledList();
    int listSlot_ = -1;
    float beatOffset_ = 0;  // 0..1 of a beat
};

}  // namespace engine
