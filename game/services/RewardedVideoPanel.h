#pragma once
// The desktop's rewarded video: a full-screen panel naming the network, counting down, with a
// close button that gives the reward up. Shown while the advertisement layer plays a video.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Text;
}

class RewardedVideoPanel : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> networkText;
    engine::Ref<engine::Text> countdownText;
    // Whether the user's consent lets the network personalise the video.
    engine::Ref<engine::Text> consentText;

    void Update() override;
    // The panel's close button.
    void Close();

    static void Reflect(engine::TypeBuilder<RewardedVideoPanel>& type);
};
