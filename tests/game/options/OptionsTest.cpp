// The player's options: each kept in the store, read back by the next run of the game before
// its first frame, and in force in the engine; a damaged value falls back to its default.

#include "tests/support/GameTest.h"

#include "game/options/Localization.h"
#include "game/options/Options.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/DisplaySettings.h"
#include "engine/store/Prefs.h"

#include <functional>

using namespace testing_support;
using Skylark::Option;
using Skylark::Options;

namespace {

// Sets options through Options or plants raw values in the store, then compares what Options
// reports with what the engine's display, audio and device settings show. Restarting the game in
// between proves that a value came from the store. The device language is passed in at each start,
// which lets a test set it against the player's own choice.
class OptionsTest : public GameTest {
protected:
    OptionsTest() : GameTest({"language=English"}) {}
    void RestartTheGame() { Restart({"language=English"}); }
};

// The check is a function because it is asked again at each stage: before the change, after it,
// after a restart and after the defaults return.
struct Applied {
    Option option;
    int32_t value;
    std::function<bool()> inForce;  // what the engine shows of it
};

TEST_F(OptionsTest, EachOptionIsStoredReadBackAfterARestartAndInForce) {
    // Taken once and read by the checks even after restarts, so the test relies on Current()
    // giving the same object throughout.
    const engine::DisplaySettings& display = engine::DisplaySettings::Current();
    // Volumes are stored as whole percentages and reach the listener as fractions: 40 becomes 0.4.
    const Applied cases[] = {
        {Option::Effects, 2, [&] { return display.effects == engine::EffectsChoice::Light; }},
        {Option::RenderScale, 50, [&] { return display.renderScalePercent == 50; }},
        {Option::FrameCap, 30, [] { return engine::Application::targetFrameRate() == 30; }},
        {Option::Vsync, 0, [&] { return !display.vsync; }},
        {Option::Fullscreen, 1, [&] { return display.fullscreen; }},
        {Option::FrameRateCounter, 1, [&] { return display.frameRateCounter; }},
        {Option::MusicVolume, 40,
         [] { return engine::AudioListener::groupVolume(engine::AudioGroup::Music) == 0.4f; }},
        {Option::EffectsVolume, 0,
         [] { return engine::AudioListener::groupVolume(engine::AudioGroup::Effects) == 0.0f; }},
        {Option::Language, 3,
         [] {
             // The chosen language shows in what the device reports, not only in the game's texts.
             return std::string(engine::Platform::Current().device().systemLanguageName()) ==
                    "Turkish";
         }},
    };
    for (const Applied& c : cases) {
        SCOPED_TRACE(Options::Key(c.option));
        // Without this and the next check, a Set that did nothing could still pass.
        EXPECT_NE(Options::Get(c.option), c.value) << "the case must change the default";
        EXPECT_FALSE(c.inForce());
        ASSERT_TRUE(Options::Set(c.option, c.value));
        EXPECT_TRUE(c.inForce()) << "at once";
    }
    // All the options are changed by now, so one restart must bring every one of them back
    // together.
    RestartTheGame();
    for (const Applied& c : cases) {
        SCOPED_TRACE(Options::Key(c.option));
        EXPECT_EQ(Options::Get(c.option), c.value);
        EXPECT_TRUE(c.inForce()) << "from the start of the next run";
    }
    Options::RestoreDefaults();
    RestartTheGame();
    for (const Applied& c : cases)
        EXPECT_FALSE(c.inForce()) << Options::Key(c.option);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(OptionsTest, AValueOutOfRangeFallsBackToItsDefaultWithOneLine) {
    struct Damaged {
        Option option;
        int32_t stored;
    };
    // RenderScale 49 lies just under 50, which the test above sets successfully; Vsync 2 lies just
    // past its off and on values of 0 and 1.
    const Damaged cases[] = {{Option::RenderScale, 130}, {Option::RenderScale, 49},
                             {Option::FrameCap, 45},     {Option::Vsync, 2},
                             {Option::MusicVolume, -1},  {Option::Language, 9}};
    for (const Damaged& c : cases) {
        SCOPED_TRACE(std::string(Options::Key(c.option)) + " " + std::to_string(c.stored));
        // Goes straight to the store, since Set would refuse the value, and is saved so that the
        // next run finds it.
        engine::Prefs::SetInt(Options::Key(c.option), c.stored);
        engine::Prefs::Save();
        log.Clear();
        RestartTheGame();
        EXPECT_EQ(Options::Get(c.option), Options::DefaultValue(c.option));
        EXPECT_EQ(log.Count(Options::Key(c.option)), 1);
        EXPECT_EQ(engine::Prefs::GetInt(Options::Key(c.option)), Options::DefaultValue(c.option))
            << "the default is written back, so the next start says nothing";
        log.Clear();
        RestartTheGame();
        // Counts any line from the options, not just one naming this key.
        EXPECT_EQ(log.Count("Options:"), 0);
    }
    // Refused from code too, leaving the option as it was.
    EXPECT_FALSE(Options::Set(Option::RenderScale, 120));
    // The default of 100 is still there because each case above left the store mended.
    EXPECT_EQ(Options::Get(Option::RenderScale), 100);
}

// Automatic means following the device, so the same Japanese start gives Japanese, then English
// once chosen, then Japanese again as soon as the choice is withdrawn.
TEST_F(OptionsTest, TheChosenLanguageOverridesTheDevicesUntilAutomaticAgain) {
    Restart({"language=Japanese"});
    EXPECT_EQ(Skylark::Localization::Language(), "Japanese");
    Options::Set(Option::Language, static_cast<int>(Skylark::LanguageChoice::English));
    EXPECT_EQ(Skylark::Localization::Language(), "English");
    // The device still says Japanese here, so English can only come from the stored choice.
    Restart({"language=Japanese"});
    EXPECT_EQ(Skylark::Localization::Language(), "English") << "kept over the device's";
    Options::Set(Option::Language, static_cast<int>(Skylark::LanguageChoice::Automatic));
    EXPECT_EQ(Skylark::Localization::Language(), "Japanese");
    // A device language the game does not carry reads in English.
    Restart({"language=German"});
    EXPECT_EQ(Skylark::Localization::Language(), "English");
    // The fall back to English happens in Localization alone; the device's language is still
    // reported as it is.
    EXPECT_EQ(std::string(engine::Platform::Current().device().systemLanguageName()), "German");
}

}  // namespace
