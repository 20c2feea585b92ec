#pragma once
// Points the chase camera on the same object at the aircraft the player flies. A level holds
// every aircraft and shows only the selected one, so the camera takes the active "Player"
// whenever its target is missing or switched off.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class CameraFollow;

namespace Skylark {

class SelectedAircraftCamera : public engine::Behaviour {
public:
    void Awake() override;
    // Runs before the camera follows, in LateUpdate.
    void Update() override;

    static void Reflect(engine::TypeBuilder<SelectedAircraftCamera>& type);

private:
    engine::Ref<CameraFollow> _follow;
};

}  // namespace Skylark
