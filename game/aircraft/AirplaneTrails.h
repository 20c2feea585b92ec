#pragma once
// Switches the aircraft's trails on and off and wipes them, so a reset aircraft does not draw a
// line across the level.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Skylark {

class AirplaneTrails : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> trailsContainer;

    virtual void ActivateTrails();
    virtual void DeactivateTrails();
    virtual void ClearTrails();

    static void Reflect(engine::TypeBuilder<AirplaneTrails>& type);
};

}  // namespace Skylark
