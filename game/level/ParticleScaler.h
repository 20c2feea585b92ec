#pragma once
// Keeps a pickup's burst in proportion to the pickup: the effect's world scale, particle size
// and speed as the level was built, and the rescaling of size and speed to its scale now.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace Skylark {

class ParticleScaler : public engine::Behaviour {
public:
    engine::Vector3 initialWorldScale{1, 1, 1};
    float initialStartSize = 1;
    float initialStartSpeed = 5;

    // Start size and speed of the effect on this object, in the ratio of its world scale now
    // to the one recorded.
    void ApplyScale();

    static void Reflect(engine::TypeBuilder<ParticleScaler>& type);
};

}  // namespace Skylark
