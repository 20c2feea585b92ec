#pragma once
// A light that shines from its object's position in every direction, fading to nothing at
// `range` metres: the lamps of a room, beside the scene's sun and ambient light. It lights
// surfaces turned toward it, at their corners (faces long enough to show the fall-off are
// blended across, short ones take one corner's light), and casts no shadow.
//
// Each camera draws with the kMaxLights lights nearest to it whose reach it sees; a scene that
// keeps to that many lights everywhere sees each of them.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace engine {

template <class T>
class EnabledList;

class PointLight : public Behaviour {
public:
    static constexpr int kMaxLights = 16;

    Color color{1, 1, 1, 1};
    // Multiplies the colour where the light is strongest, at its own position.
    float intensity = 1.0f;
    // Metres at which the light has faded out: its strength falls as (1 - d² / range²)².
    float range = 10.0f;

    static void Reflect(TypeBuilder<PointLight>& type);

    void OnEnable() override;
    void OnDisable() override;

    // Enabled lights on active objects, in no particular order.
    static const std::vector<PointLight*>& allLights();

    // How strongly the light reaches `distance` metres, 1 at the light and 0 from `range` on.
    float Falloff(float distance) const;

private:
    static EnabledList<PointLight>& enabledList();
    int listSlot_ = -1;
};

}  // namespace engine
