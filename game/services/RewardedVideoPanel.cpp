/*
 * Shows the state of the current video session, asked for anew on each Update and button press
 * rather than kept. A finished session counts as none, so the panel goes away even if the
 * advertisement layer still holds it.
 */
#include "game/services/RewardedVideoPanel.h"

#include "game/core/GameType.h"
#include "game/options/Localization.h"

#include "engine/platform/Platform.h"
#include "engine/platform/RewardedVideoSession.h"
#include "engine/ui/Text.h"

namespace {
engine::RewardedVideoSession* ShowingVideo() {
    engine::RewardedVideoSession* video = engine::Platform::Current().ads().currentVideo();
    // Both callers rely on this null: Update hides the panel, and Close does nothing when pressed
    // after the video has ended.
    return video && !video->finished() ? video : nullptr;
}
}  // namespace

void RewardedVideoPanel::Update() {
    engine::RewardedVideoSession* video = ShowingVideo();
    // The panel is switched before the early return, since otherwise it would stay up once the
    // video is over.
    if (panel && panel->activeSelf() != (video != nullptr)) panel->SetActive(video != nullptr);
    if (!video) return;
    if (networkText)
        networkText->text =
            std::string("A rewarded video from ") + engine::AdNetworkName(video->network());
    // Rewritten every frame so that the count moves, for example "Reward in 12 s".
    if (countdownText)
        countdownText->text = "Reward in " + std::to_string(video->wholeSecondsRemaining()) + " s";
    if (consentText)
        consentText->text = Skylark::Localization::Translate(
            video->personalised() ? "Personalised for you, with your consent" : "Not personalised");
}

void RewardedVideoPanel::Close() {
    if (engine::RewardedVideoSession* video = ShowingVideo()) video->Close();
}

void RewardedVideoPanel::Reflect(engine::TypeBuilder<RewardedVideoPanel>& type) {
    type.Field("panel", &RewardedVideoPanel::panel)
        .Field("networkText", &RewardedVideoPanel::networkText)
        .Field("countdownText", &RewardedVideoPanel::countdownText)
        .Field("consentText", &RewardedVideoPanel::consentText)
        .Method("Close", &RewardedVideoPanel::Close);
}

namespace {
const Skylark::GameType<RewardedVideoPanel> registration("RewardedVideoPanel");
}  // namespace
