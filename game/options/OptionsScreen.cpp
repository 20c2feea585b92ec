/*
 * Connects the options screen's widgets to the stored options and handles the cross-fade to and
 * from the screen beneath. On opening, ShowOptions copies the options into the widgets without
 * notifying, and from then on the widgets call the setters, which pass their values to
 * Options::Set. OpenFrom remembers the calling screen in returnTo_ and Close fades back to it. The
 * panel's interactable flag marks the screen as open, so it changes at the start of a fade and not
 * at its end. Update only follows the fullscreen state and ends the music preview.
 */
#include "game/options/OptionsScreen.h"

#include "game/core/GameType.h"
#include "game/options/Options.h"
#include "game/presentation/Fader.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/DisplaySettings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <cmath>
#include <string>

namespace Skylark {

namespace {

constexpr int kFrameCaps[] = {30, 60, 0};
// Alpha per second of real time, as the other screens cross-fade.
constexpr float kFadeSpeed = 4;

// An index past the end switches them all off. Notifying here would call the setters and store the
// options again merely for showing them.
void ShowChoice(const std::vector<engine::Ref<engine::Toggle>>& toggles, size_t chosen) {
    for (size_t i = 0; i < toggles.size(); ++i)
        if (engine::Toggle* toggle = toggles[i].get()) toggle->SetIsOnWithoutNotify(i == chosen);
}

void ShowToggle(const engine::Ref<engine::Toggle>& toggle, bool on) {
    if (toggle) toggle->SetIsOnWithoutNotify(on);
}

void ShowSlider(const engine::Ref<engine::Slider>& slider, float value) {
    if (slider) slider->SetValueWithoutNotify(value);
}

void ShowPercent(const engine::Ref<engine::Text>& text, int percent) {
    if (text) text->text = std::to_string(percent) + " %";
}

// Sliders deliver fractions, and the options are whole numbers: 72.6 becomes 73.
int Percent(float value) {
    return static_cast<int>(std::lround(value));
}

}  // namespace

void OptionsScreen::Update() {
    // F11 switches between fullscreen and a window while the screen is open.
    if (isOpen()) ShowToggle(fullscreen, engine::DisplaySettings::Current().fullscreen);
    // Zero or less means no preview is running, so the source is stopped once, when the countdown
    // passes zero. Unscaled time lets it run out in a paused level too.
    if (musicPreviewLeft_ <= 0) return;
    musicPreviewLeft_ -= engine::Time::unscaledDeltaTime();
    if (musicPreviewLeft_ <= 0 && musicPreview) musicPreview->Stop();
}

void OptionsScreen::OpenFrom(engine::CanvasGroup* from) {
    if (!panel) return;
    returnTo_ = from;
    // The widgets and the first page are set before the panel is activated, so it does not appear
    // with old values.
    ShowOptions();
    ShowPage(0);
    engine::CanvasGroup& screen = *panel;
    screen.gameObject().SetActive(true);
    screen.interactable = true;
    screen.alpha = 0;
    Fader::FadeAlpha(screen, panel, true, kFadeSpeed);
    if (from) {
        // The screen beneath stops taking input at once, while its object stays active until the
        // fade has finished, so that it can be seen fading.
        from->interactable = false;
        // The callback runs later, so it holds a Ref and checks it, in case the object is gone by
        // then.
        engine::Ref<engine::GameObject> leaving = &from->gameObject();
        Fader::FadeAlpha(*this, returnTo_, false, kFadeSpeed, [leaving] {
            if (leaving) leaving->SetActive(false);
        });
    }
}

void OptionsScreen::Close() {
    // Also turns away a second call during the fade-out, as the first one has already cleared
    // interactable.
    if (!isOpen()) return;
    if (musicPreview) musicPreview->Stop();
    // With the countdown cleared, Update has nothing left to stop.
    musicPreviewLeft_ = 0;
    panel->interactable = false;
    engine::Ref<engine::GameObject> leaving = &panel->gameObject();
    Fader::FadeAlpha(*this, panel, false, kFadeSpeed, [leaving] {
        if (leaving) leaving->SetActive(false);
    });
    // Opened without a calling screen, the panel just fades out. Otherwise that screen is
    // reactivated and starts from alpha 0, as OpenFrom's fade has left its object inactive.
    if (engine::CanvasGroup* back = returnTo_.get()) {
        back->gameObject().SetActive(true);
        back->interactable = true;
        back->alpha = 0;
        Fader::FadeAlpha(*back, returnTo_, true, kFadeSpeed);
    }
    returnTo_ = nullptr;
}

bool OptionsScreen::isOpen() const {
    // The object stays active while it fades out, so being active is not enough: interactable
    // tells an open screen from one that is leaving.
    return panel && panel->gameObject().activeInHierarchy() && panel->interactable;
}

void OptionsScreen::ShowPage(int page) {
    // A number without a page hides them all. Empty entries are skipped but still count, so the
    // other pages keep their numbers.
    for (size_t i = 0; i < pages.size(); ++i)
        if (engine::GameObject* shown = pages[i].get())
            shown->SetActive(static_cast<int>(i) == page);
}

void OptionsScreen::ShowOptions() {
    // Here and for the languages the option's value is itself the toggle's index, so the toggles
    // must be listed in the order of the values.
    ShowChoice(effects, static_cast<size_t>(Options::Get(Option::Effects)));
    ShowSlider(renderScale, static_cast<float>(Options::Get(Option::RenderScale)));
    int cap = Options::Get(Option::FrameCap);
    // The cap is a rate and not an index, so it is mapped to the toggles' order: 30 is the first,
    // 60 the second and 0 the third.
    size_t capIndex = cap == 30 ? 0 : cap == 60 ? 1 : 2;
    ShowChoice(frameCap, capIndex);
    ShowToggle(vsync, Options::Get(Option::Vsync) == 1);
    // What is in force: --fullscreen sets it for the run without storing it.
    ShowToggle(fullscreen, engine::DisplaySettings::Current().fullscreen);
    ShowToggle(frameRateCounter, Options::Get(Option::FrameRateCounter) == 1);
    ShowSlider(musicVolume, static_cast<float>(Options::Get(Option::MusicVolume)));
    ShowSlider(effectsVolume, static_cast<float>(Options::Get(Option::EffectsVolume)));
    ShowChoice(languages, static_cast<size_t>(Options::Get(Option::Language)));
    ShowValueTexts();
}

void OptionsScreen::ShowValueTexts() {
    // The texts are taken from the held options and not from the sliders, so they show the rounded
    // value in force, even after a refused one.
    ShowPercent(renderScaleText, Options::Get(Option::RenderScale));
    ShowPercent(musicVolumeText, Options::Get(Option::MusicVolume));
    ShowPercent(effectsVolumeText, Options::Get(Option::EffectsVolume));
}

void OptionsScreen::SetEffects(int choice) {
    Options::Set(Option::Effects, choice);
}

void OptionsScreen::SetRenderScale(float percent) {
    Options::Set(Option::RenderScale, Percent(percent));
    ShowValueTexts();
}

void OptionsScreen::SetFrameCap(int framesPerSecond) {
    Options::Set(Option::FrameCap, framesPerSecond);
}

void OptionsScreen::SetVsync(bool on) {
    Options::Set(Option::Vsync, on ? 1 : 0);
}

void OptionsScreen::SetFullscreen(bool on) {
    Options::Set(Option::Fullscreen, on ? 1 : 0);
}

void OptionsScreen::SetFrameRateCounter(bool on) {
    Options::Set(Option::FrameRateCounter, on ? 1 : 0);
}

void OptionsScreen::SetMusicVolume(float percent) {
    Options::Set(Option::MusicVolume, Percent(percent));
    ShowValueTexts();
    // The music is heard while the slider moves, also over a paused level's silent tracks.
    if (musicPreview && musicPreview->isActiveAndEnabled()) {
        // A slider being dragged calls this many times, and starting the loop anew each time would
        // keep it at its opening notes.
        if (!musicPreview->isPlaying()) musicPreview->Play();
        // Each move starts the countdown again: with 1.5 seconds, a slider last moved at 2.0 s is
        // heard until about 3.5 s.
        musicPreviewLeft_ = musicPreviewSeconds;
    }
}

void OptionsScreen::SetEffectsVolume(float percent) {
    Options::Set(Option::EffectsVolume, Percent(percent));
    ShowValueTexts();
    if (effectsPreview && effectsPreview->isActiveAndEnabled() && !effectsPreview->clip().empty())
        effectsPreview->PlayOneShot(effectsPreview->clip());
}

void OptionsScreen::SetLanguage(int choice) {
    Options::Set(Option::Language, choice);
}

// The screen's content refers to these fields and methods by name, so renaming one here means
// changing the content as well.
void OptionsScreen::Reflect(engine::TypeBuilder<OptionsScreen>& type) {
    type.Field("panel", &OptionsScreen::panel)
        .Field("pages", &OptionsScreen::pages)
        .Field("effects", &OptionsScreen::effects)
        .Field("renderScale", &OptionsScreen::renderScale)
        .Field("renderScaleText", &OptionsScreen::renderScaleText)
        .Field("frameCap", &OptionsScreen::frameCap)
        .Field("vsync", &OptionsScreen::vsync)
        .Field("fullscreen", &OptionsScreen::fullscreen)
        .Field("frameRateCounter", &OptionsScreen::frameRateCounter)
        .Field("musicVolume", &OptionsScreen::musicVolume)
        .Field("musicVolumeText", &OptionsScreen::musicVolumeText)
        .Field("effectsVolume", &OptionsScreen::effectsVolume)
        .Field("effectsVolumeText", &OptionsScreen::effectsVolumeText)
        .Field("languages", &OptionsScreen::languages)
        .Field("musicPreview", &OptionsScreen::musicPreview)
        .Field("effectsPreview", &OptionsScreen::effectsPreview)
        .Field("musicPreviewSeconds", &OptionsScreen::musicPreviewSeconds)
        .Method("Open", &OptionsScreen::Open)
        .Method("Close", &OptionsScreen::Close)
        .Method("ShowPage", &OptionsScreen::ShowPage)
        .Method("SetEffects", &OptionsScreen::SetEffects)
        .Method("SetRenderScale", &OptionsScreen::SetRenderScale)
        .Method("SetFrameCap", &OptionsScreen::SetFrameCap)
        .Method("SetVsync", &OptionsScreen::SetVsync)
        .Method("SetFullscreen", &OptionsScreen::SetFullscreen)
        .Method("SetFrameRateCounter", &OptionsScreen::SetFrameRateCounter)
        .Method("SetMusicVolume", &OptionsScreen::SetMusicVolume)
        .Method("SetEffectsVolume", &OptionsScreen::SetEffectsVolume)
        .Method("SetLanguage", &OptionsScreen::SetLanguage);
}

void OptionsButton::Open() {
    // The screen is looked up at each press, so the button needs no reference to it in the
    // content.
    auto* screen = engine::FindObjectOfType<OptionsScreen>();
    if (!screen) {
        engine::Log::Error("OptionsButton: this scene has no options screen.");
        return;
    }
    screen->OpenFrom(from.get());
}

void OptionsButton::Reflect(engine::TypeBuilder<OptionsButton>& type) {
    type.Field("from", &OptionsButton::from).Method("Open", &OptionsButton::Open);
}

namespace {
const GameType<OptionsScreen> screenRegistration("OptionsScreen");
const GameType<OptionsButton> buttonRegistration("OptionsButton");
}  // namespace

}  // namespace Skylark
