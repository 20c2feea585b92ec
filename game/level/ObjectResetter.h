#pragma once
// Puts the aircraft back where it stood when the level started and asks for a life to be taken.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Rigidbody;
}

namespace Skylark {

class ObjectResetter : public engine::Behaviour {
public:
    void Start() override;

    // Starts one reset that happens `delay` seconds of game time later; each call its own.
    void DelayedReset(float delay);

    static void Reflect(engine::TypeBuilder<ObjectResetter>& type);

private:
    engine::Routine ResetAfter(float delay);

    engine::Vector3 originalPosition{0, 0, 0};
    engine::Quaternion originalRotation{1, 0, 0, 0};
    engine::Ref<engine::Rigidbody> Rigidbody;
};

}  // namespace Skylark
