/*
 * Averages the frame rate over short windows of real time and writes it to the label, which is
 * switched on and off to follow the display setting on each update.
 */
#include "game/options/FrameRateCounter.h"

#include "game/core/GameType.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/DisplaySettings.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

namespace Skylark {

namespace {
constexpr float kCountingSeconds = 0.5f;
}  // namespace

void FrameRateCounter::Update() {
    engine::Text* text = label.get();
    if (!text) return;
    bool shown = engine::DisplaySettings::Current().frameRateCounter;
    if (text->gameObject().activeSelf() != shown) text->gameObject().SetActive(shown);
    // Dropping the partial window keeps old frames out of the first figure after the counter is
    // shown again.
    if (!shown) {
        seconds_ = 0;
        frames_ = 0;
        return;
    }
    seconds_ += engine::Time::unscaledDeltaTime();
    ++frames_;
    if (seconds_ < kCountingSeconds) return;
    // For example, 31 frames in 0.508 s give 61.02, shown as "61 FPS".
    text->text = std::to_string(static_cast<int>(std::lround(frames_ / seconds_))) + " FPS";
    seconds_ = 0;
    frames_ = 0;
}

void FrameRateCounter::Reflect(engine::TypeBuilder<FrameRateCounter>& type) {
    type.Field("label", &FrameRateCounter::label);
}

namespace {
const GameType<FrameRateCounter> registration("FrameRateCounter");
}  // namespace

}  // namespace Skylark
