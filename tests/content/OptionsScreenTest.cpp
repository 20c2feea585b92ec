// The options screen as a player meets it: opened from the pause panel and the menu, driven by
// pointer and by keys, each choice in force at once, and back to where it was opened from.

#include "tests/content/FlowFixture.h"

#include "game/Game.h"
#include "game/options/Options.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/DisplaySettings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace testing_support;
using Skylark::Option;
using Skylark::Options;

namespace {

constexpr const char* kPanel = "DesktopOverlays/OptionsPanel/Panel";

class OptionsScreenTest : public FlowFixture {
protected:
    OptionsScreenTest() : FlowFixture({"language=English"}) {}

    std::string Card(const std::string& path) { return std::string(kPanel) + "/Card/" + path; }
    std::string TextOf(const std::string& path) {
        return At(path)->GetComponent<engine::Text>()->text;
    }
    void PauseTheLevel() {
        LoadLevel();
        StepSeconds(6.5);
        Tap("StartMenu/MainMenu/Play");
        StepSeconds(2);
        PressKey("escape");
        ASSERT_TRUE(Shown("PausePanel/Panel"));
    }
};

TEST_F(OptionsScreenTest, ThePausePanelOpensTheOptionsAndBackReturnsToIt) {
    PauseTheLevel();
    Tap("PausePanel/Panel/Card/Options");
    StepSeconds(0.5);
    EXPECT_TRUE(Shown(kPanel));
    EXPECT_FALSE(Shown("PausePanel/Panel"));
    EXPECT_TRUE(Shown(Card("Graphics")));
    EXPECT_FALSE(Shown(Card("Sound")));
    Tap(Card("SoundTab"));
    EXPECT_TRUE(Shown(Card("Sound")));
    EXPECT_FALSE(Shown(Card("Graphics")));
    // Escape is the screen's Back: the pause panel again, the level still paused.
    PressKey("escape");
    StepSeconds(0.5);
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_TRUE(Shown("PausePanel/Panel"));
    EXPECT_EQ(engine().clock().timeScale(), 0.0f);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(OptionsScreenTest, EachChoiceIsInForceAtOnce) {
    PauseTheLevel();
    Tap("PausePanel/Panel/Card/Options");
    StepSeconds(0.5);
    const engine::DisplaySettings& display = engine::DisplaySettings::Current();
    Tap(Card("Graphics/Light"));
    EXPECT_EQ(display.effects, engine::EffectsChoice::Light);
    Tap(Card("Graphics/Cap30"));
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    Tap(Card("Graphics/CapDisplay"));
    EXPECT_EQ(engine::Application::targetFrameRate(), -1);
    Tap(Card("Graphics/Vsync"));
    EXPECT_FALSE(display.vsync);
    Tap(Card("Graphics/FrameRateCounter"));
    EXPECT_TRUE(display.frameRateCounter);
    StepSeconds(1);
    EXPECT_TRUE(Shown("DesktopOverlays/FrameRate"));
    EXPECT_EQ(TextOf("DesktopOverlays/FrameRate"), "60 FPS");
    // The render scale's left end is 50 %.
    engine::Rect track = engine::RectTransform::ScreenRectOf(*At(Card("Graphics/RenderScale")));
    runtime->input().TouchDown(0, track.x + 1, track.center().y);
    Step();
    runtime->input().TouchUp(0, track.x + 1, track.center().y);
    Step();
    EXPECT_EQ(display.renderScalePercent, 50);
    EXPECT_EQ(TextOf(Card("Graphics/RenderScaleValue")), "50 %");
    EXPECT_EQ(Options::Get(Option::RenderScale), 50);
}

TEST_F(OptionsScreenTest, TheVolumesAreHeardWhileTheSlidersMove) {
    PauseTheLevel();
    Tap("PausePanel/Panel/Card/Options");
    StepSeconds(0.5);
    Tap(Card("SoundTab"));
    // By the keys: the focus on the music slider, then the arrows step it by tenths.
    engine::EventSystem::current()->SetSelected(
        At(Card("Sound/MusicVolume"))->GetComponent<engine::Slider>());
    PressKey("left");
    PressKey("left");
    EXPECT_EQ(Options::Get(Option::MusicVolume), 80);
    EXPECT_FLOAT_EQ(engine::AudioListener::groupVolume(engine::AudioGroup::Music), 0.8f);
    EXPECT_EQ(TextOf(Card("Sound/MusicVolumeValue")), "80 %");
    // The level's tracks are music, and take the music volume.
    for (const char* track : {"LevelAudio/Music/MenuMusic", "LevelAudio/Music/GameplayMusic"})
        EXPECT_EQ(At(track)->GetComponent<engine::AudioSource>()->group(),
                  engine::AudioGroup::Music)
            << track;
    // The level's music is paused; the screen plays its own while the slider moves.
    auto* preview =
        At("DesktopOverlays/OptionsPanel/MusicPreview")->GetComponent<engine::AudioSource>();
    EXPECT_TRUE(preview->isPlaying());
    StepSeconds(2);
    EXPECT_FALSE(preview->isPlaying()) << "and stops soon after";
    // The sound button mutes on top of the volumes and is not stored.
    PressKey("escape");
    StepSeconds(0.5);
    Tap("PausePanel/Panel/Card/SoundOff");
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_EQ(Options::Get(Option::MusicVolume), 80);
    Tap("PausePanel/Panel/Card/SoundOn");
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
}

TEST_F(OptionsScreenTest, AnotherLanguageRelabelsTheScreensAtOnce) {
    PauseTheLevel();
    EXPECT_EQ(TextOf("PausePanel/Panel/Card/Resume/Label"), "RESUME");
    Tap("PausePanel/Panel/Card/Options");
    StepSeconds(0.5);
    Tap(Card("LanguageTab"));
    Tap(Card("Language/Japanese"));
    EXPECT_EQ(TextOf(Card("Title")), "設定");
    PressKey("escape");
    StepSeconds(0.5);
    EXPECT_EQ(TextOf("PausePanel/Panel/Card/Resume/Label"), "再開");
    Tap("PausePanel/Panel/Card/Options");
    StepSeconds(0.5);
    Tap(Card("LanguageTab"));
    Tap(Card("Language/Turkish"));
    EXPECT_EQ(TextOf(Card("Title")), "AYARLAR");
    Tap(Card("Language/Automatic"));
    EXPECT_EQ(TextOf(Card("Title")), "OPTIONS");
}

TEST_F(OptionsScreenTest, F11AndTheFullscreenToggleAgree) {
    PauseTheLevel();
    Tap("PausePanel/Panel/Card/Options");
    StepSeconds(0.5);
    auto* toggle = At(Card("Graphics/Fullscreen"))->GetComponent<engine::Toggle>();
    engine::DisplaySettings& display = engine::DisplaySettings::Current();
    ASSERT_FALSE(toggle->isOn());
    // F11 while the screen is open: the toggle follows, and the choice is kept.
    Skylark::ToggleFullscreen();
    Step();
    EXPECT_TRUE(display.fullscreen);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(Options::Get(Option::Fullscreen), 1);
    Tap(Card("Graphics/Fullscreen"));
    EXPECT_FALSE(display.fullscreen);
    Skylark::ToggleFullscreen();
    Skylark::ToggleFullscreen();
    Step();
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(Options::Get(Option::Fullscreen), 0);
    // A run started with --fullscreen shows it, and F11 goes back to a window.
    PressKey("escape");
    StepSeconds(0.5);
    display.fullscreen = true;
    Tap("PausePanel/Panel/Card/Options");
    StepSeconds(0.5);
    EXPECT_TRUE(toggle->isOn());
    Skylark::ToggleFullscreen();
    Step();
    EXPECT_FALSE(display.fullscreen);
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(OptionsScreenTest, TheMenuOpensTheOptionsOverItself) {
    LoadLevel("Menu");
    StepSeconds(1);
    Tap("MainMenu/Options");
    StepSeconds(0.5);
    EXPECT_TRUE(Shown(kPanel));
    Tap(Card("Back"));
    StepSeconds(0.5);
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_TRUE(Shown("CanvasSelector/Start"));
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
