#pragma once
// A small pusher of a rigid body: on the desktop, forward (W) pushes it along the world's +z;
// everywhere its speed is held to MaxSpeed each frame.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"

class PlayerController : public engine::Behaviour {
public:
    float MaxSpeed = 4;
    float DragForce = 25;

    void Awake() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<PlayerController>& type);

private:
    engine::Ref<engine::Rigidbody> Body;
};
