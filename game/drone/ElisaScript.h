#pragma once
// Spins the drone's rotor blades about their own vertical axes, twice as fast while the drone is
// told to move (forward, back, sideways, up or down; turning on the spot does not count).

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

class ElisaScript : public engine::Behaviour {
public:
    // The rotor blades.
    std::vector<engine::Ref<engine::GameObject>> elisa;
    // Degrees a second.
    float idleRotationSpeed = 1000;
    float movingRotationSpeed = 2000;
    // A fixed tilt of the blades about their own x axis.
    float elisaAngle = 0;
    // Every second blade (odd index) a further 90 degrees round, so neighbours do not line up.
    bool spinDifference = true;

    void Update() override;

    // Whether the controls ask the drone to move, by the names the drone reads.
    static bool MovementCommanded();

    static void Reflect(engine::TypeBuilder<ElisaScript>& type);

private:
    // The spin shared by all blades; grows without bound.
    float currentYRotation = 0;
    float rotationSpeed = 1000;
};
