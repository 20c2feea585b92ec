/*
 * Reads the listener's volume each frame and colours the two labels in opposite ways, so no button
 * has to report a change. Either label may be unset.
 */
#include "game/presentation/SoundStateLabels.h"

#include "game/core/GameType.h"

#include "engine/audio/AudioListener.h"
#include "engine/ui/Text.h"

void SoundStateLabels::Update() {
    // Any volume above zero counts as on, so 0.3 highlights the same label as 1.
    bool soundOn = engine::AudioListener::volume() > 0;
    if (onLabel) onLabel->color = soundOn ? activeColor : idleColor;
    if (offLabel) offLabel->color = soundOn ? idleColor : activeColor;
}

void SoundStateLabels::Reflect(engine::TypeBuilder<SoundStateLabels>& type) {
    type.Field("onLabel", &SoundStateLabels::onLabel)
        .Field("offLabel", &SoundStateLabels::offLabel)
        .Field("activeColor", &SoundStateLabels::activeColor)
        .Field("idleColor", &SoundStateLabels::idleColor);
}

namespace {
const Skylark::GameType<SoundStateLabels> registration("SoundStateLabels");
}  // namespace
