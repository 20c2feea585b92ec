#pragma once
// Shows which of the SOUND ON and SOUND OFF buttons is in effect: its label takes the highlight
// colour, the other's stays plain. It follows the listener's volume, however that was set.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Text;
}

class SoundStateLabels : public engine::Behaviour {
public:
    engine::Ref<engine::Text> onLabel;
    engine::Ref<engine::Text> offLabel;
    engine::Color activeColor{1.0f, 0.82f, 0.25f, 1};  // the interface's highlight yellow
    engine::Color idleColor{1, 1, 1, 1};

    void Update() override;

    static void Reflect(engine::TypeBuilder<SoundStateLabels>& type);
};
