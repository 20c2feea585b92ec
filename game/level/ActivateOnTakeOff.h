#pragma once
// Switches on a list of scene objects a while after each take-off announcement.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace Skylark {

class ActivateOnTakeOff : public engine::Behaviour {
public:
    float delay = 0;
    std::vector<engine::Ref<engine::GameObject>> objectsToActivate;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<ActivateOnTakeOff>& type);

private:
    void OnTakeOff();
    void OnTakeOffCore();
};

}  // namespace Skylark
