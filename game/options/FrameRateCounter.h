#pragma once
// The frames a second in a corner of the screen, while the player's options ask for it: the
// label shows "60 FPS", counted over each half second of real time.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Text;
}

namespace Skylark {

class FrameRateCounter : public engine::Behaviour {
public:
    engine::Ref<engine::Text> label;

    void Update() override;

    static void Reflect(engine::TypeBuilder<FrameRateCounter>& type);

private:
    float seconds_ = 0;
    int frames_ = 0;
};

}  // namespace Skylark
