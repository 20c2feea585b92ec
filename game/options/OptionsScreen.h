#pragma once
// The options screen: graphics, sound and language, each choice kept in the store and in force
// at once (Options.h). It opens over the screen it was called from (the pause panel, the menu)
// and goes back to it; its widgets show the options as they are each time it opens.
//
// Its choices are bound in the screen's content to the setters below, with the option's value
// as the argument of each choice (a toggle of a group calls its own value; the last call of a
// change is the toggle switched on).

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace engine {
class AudioSource;
class CanvasGroup;
class GameObject;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace Skylark {

class OptionsScreen : public engine::Behaviour {
public:
    // The screen itself, off until opened.
    engine::Ref<engine::CanvasGroup> panel;
    // The pages (graphics, sound, language), one shown at a time.
    std::vector<engine::Ref<engine::GameObject>> pages;
    // Automatic, full, light.
    std::vector<engine::Ref<engine::Toggle>> effects;
    engine::Ref<engine::Slider> renderScale;
    engine::Ref<engine::Text> renderScaleText;
    // 30, 60, the display's refresh.
    std::vector<engine::Ref<engine::Toggle>> frameCap;
    engine::Ref<engine::Toggle> vsync;
    engine::Ref<engine::Toggle> fullscreen;
    engine::Ref<engine::Toggle> frameRateCounter;
    engine::Ref<engine::Slider> musicVolume;
    engine::Ref<engine::Text> musicVolumeText;
    engine::Ref<engine::Slider> effectsVolume;
    engine::Ref<engine::Text> effectsVolumeText;
    // Automatic, English, Japanese, Turkish.
    std::vector<engine::Ref<engine::Toggle>> languages;
    // Heard while the volumes move: a music loop and an effect.
    engine::Ref<engine::AudioSource> musicPreview;
    engine::Ref<engine::AudioSource> effectsPreview;
    // Real seconds of music heard after the music slider last moved.
    float musicPreviewSeconds = 1.5f;

    void Update() override;

    // Opens over `from` (null: over whatever is shown), cross-fading from it.
    void OpenFrom(engine::CanvasGroup* from);
    void Open() { OpenFrom(nullptr); }
    // Back to the screen it was opened from.
    void Close();
    bool isOpen() const;
    void ShowPage(int page);
    // Every widget as the options are now.
    void ShowOptions();

    void SetEffects(int choice);
    void SetRenderScale(float percent);
    void SetFrameCap(int framesPerSecond);
    void SetVsync(bool on);
    void SetFullscreen(bool on);
    void SetFrameRateCounter(bool on);
    void SetMusicVolume(float percent);
    void SetEffectsVolume(float percent);
    void SetLanguage(int choice);

    static void Reflect(engine::TypeBuilder<OptionsScreen>& type);

private:
    void ShowValueTexts();

    engine::Ref<engine::CanvasGroup> returnTo_;
    float musicPreviewLeft_ = 0;
};

// A button that opens the scene's options screen over the screen it sits on.
class OptionsButton : public engine::Behaviour {
public:
    // The screen to go back to; none opens the options over everything.
    engine::Ref<engine::CanvasGroup> from;

    void Open();

    static void Reflect(engine::TypeBuilder<OptionsButton>& type);
};

}  // namespace Skylark
