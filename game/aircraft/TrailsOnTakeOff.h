#pragma once
// Brings the aircraft's trails back each time it takes off. Leaving the level's bounds switches
// them off, so that the jump back to the platform draws no streak across the level; without this
// they would stay off for the rest of the level.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Skylark {

class TrailsOnTakeOff : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<TrailsOnTakeOff>& type);

private:
    void OnTakeOff();
};

}  // namespace Skylark
