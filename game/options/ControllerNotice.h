#pragma once
// Says so for a few seconds when a game controller is plugged in or pulled out, and pauses a
// level under way when one is pulled out, so that the aircraft does not fly on unsteered.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Text;
}

namespace Skylark {

class ControllerNotice : public engine::Behaviour {
public:
    engine::Ref<engine::Text> label;
    // Real seconds the notice stays.
    float seconds = 3;

    void Update() override;

    static void Reflect(engine::TypeBuilder<ControllerNotice>& type);

private:
    float shownFor_ = -1;
};

}  // namespace Skylark
