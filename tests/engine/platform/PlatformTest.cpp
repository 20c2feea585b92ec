// The platform aggregate: services made for each mode, the installed platform the game
// reaches, and the fallback when none is installed.

#include "engine/platform/Platform.h"
#include "engine/platform/PlatformSettings.h"
#include "engine/platform/backend/DesktopAdMediation.h"
#include "engine/platform/backend/HeadlessAdMediation.h"
#include "engine/platform/backend/HeadlessGamesService.h"
#include "engine/platform/backend/LocalGamesService.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Checks how a platform is put together from a mode and settings, and how the game finds it
// through one installed, process-wide pointer. Make builds the services, Install makes them
// reachable through Current, and Pump, called at each frame start, delivers the replies that have
// fallen due. The caller keeps ownership of the platform, so the tests also follow what happens
// when the engine or the platform ends first.
class PlatformTest : public testing_support::EngineTest {
  protected:
    // This body runs before the base fixture is torn down, so the engine does not shut down with a
    // platform still installed and log it as left behind.
    ~PlatformTest() override { Platform::Uninstall(); }
};

TEST_F(PlatformTest, MakesTheServicesOfEachMode) {
    auto headless = Platform::Make(
        PlatformMode::Headless, PlatformSettings::Parse({"language=Japanese", "signed_in=true"}));
    // The cast gives nullptr when the service is of another class, so this checks which class the
    // mode chose.
    EXPECT_NE(dynamic_cast<HeadlessAdMediation*>(&headless->ads()), nullptr);
    EXPECT_NE(dynamic_cast<HeadlessGamesService*>(&headless->games()), nullptr);
    EXPECT_TRUE(headless->games().IsSignedIn());
    EXPECT_STREQ(headless->device().systemLanguageName(), "Japanese");

    // The leaderboard goes into the test's temporary directory, so nothing is shared with other
    // runs.
    auto desktop = Platform::Make(
        PlatformMode::Desktop,
        PlatformSettings::Parse({"language=Turkish", "player=Ada",
                                 "leaderboard_db=" + (TempDir() / "leaderboard.db").string()}));
    EXPECT_NE(dynamic_cast<DesktopAdMediation*>(&desktop->ads()), nullptr);
    auto* local = dynamic_cast<LocalGamesService*>(&desktop->games());
    // The next check dereferences the pointer, so the test has to stop here if the cast failed.
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->player(), "Ada");
    EXPECT_EQ(desktop->device().systemLanguage(), SystemLanguage::Turkish);
}

// Settings are checked while the platform is made, so a bad value shows up at once and not at the
// first use of the service it belongs to.
TEST_F(PlatformTest, ASettingThatDoesNotFitStopsTheMaking) {
    EXPECT_THROW(Platform::Make(PlatformMode::Headless, PlatformSettings::Parse({"ad=later"})),
                 SettingError);
    EXPECT_THROW(
        Platform::Make(PlatformMode::Headless, PlatformSettings::Parse({"language=Elvish"})),
        SettingError);
}

TEST_F(PlatformTest, TheGameReachesTheInstalledPlatformAndItsPumpDeliversTheCallbacks) {
    auto platform = Platform::Make(PlatformMode::Headless,
                                   PlatformSettings::Parse({"language=English", "ad_delay=0.5"}));
    Platform::Install(platform.get());
    // The listener looks up the current platform on every frame, so the platform must be installed
    // before the first step.
    engine->AddFrameStartListener(
        [this] { Platform::Current().Pump(engine->clock().realtimeSinceStartup()); });
    EXPECT_EQ(&Platform::Current(), platform.get());

    std::vector<std::string> heard;
    Platform::Current().ads().Initialize();
    Platform::Current().ads().ShowRewardedVideo(
        AdNetwork::AdMob, [&](bool rewarded) { heard.push_back(BoolText(rewarded)); });
    // The sign-in is asked for after the ad but answers first, because ad_delay holds back only
    // the ad. After one frame of 0.25 s there is one reply; after the second, 0.25 + 0.25 reaches
    // the 0.5 s delay and the ad's reply joins it. Both replies read True, so it is the count that
    // tells them apart.
    Platform::Current().games().SignIn([&](bool success) { heard.push_back(BoolText(success)); });
    Step(1, 0.25);
    EXPECT_EQ(heard, std::vector<std::string>{"True"});  // the sign-in
    Step(1, 0.25);
    EXPECT_EQ(heard, (std::vector<std::string>{"True", "True"}));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PlatformTest, WithoutOneTheGameGetsHeadlessServicesAndOneErrorLine) {
    EXPECT_FALSE(Platform::IsInstalled());
    Platform& fallback = Platform::Current();
    EXPECT_NE(dynamic_cast<HeadlessGamesService*>(&fallback.games()), nullptr);
    EXPECT_EQ(fallback.device().systemLanguage(), SystemLanguage::English);
    // The fallback is made once and then kept: the second call returns the same object and adds no
    // second error line.
    EXPECT_EQ(&Platform::Current(), &fallback);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(PlatformTest, EveryEngineStartsWithNoneInstalled) {
    auto platform = Platform::Make(PlatformMode::Headless, PlatformSettings());
    Platform::Install(platform.get());
    // The engine ends while the platform is still installed, which must be logged exactly once.
    // The platform object itself survives, because the test owns it.
    engine.reset();
    EXPECT_EQ(log.Count("Left behind at shutdown: a platform is still installed"), 1);
    engine = std::make_unique<Engine>();
    EXPECT_FALSE(Platform::IsInstalled());

    // Installed again so that the platform's own end can be seen to clear the pointer, which would
    // otherwise dangle.
    Platform::Install(platform.get());
    platform.reset();  // a platform that ends uninstalls itself
    EXPECT_FALSE(Platform::IsInstalled());
}

TEST_F(PlatformTest, TheAppPutsInItsNativeAlert) {
    class Native : public AlertDialog {};
    auto platform = Platform::Make(PlatformMode::Headless, PlatformSettings());
    auto native = std::make_unique<Native>();
    // The address is taken before the move, which leaves the unique_ptr empty; comparing it later
    // shows that the platform holds this very object.
    AlertDialog* nativeAlert = native.get();
    platform->ReplaceAlert(std::move(native));
    EXPECT_EQ(&platform->alert(), nativeAlert);
}

}  // namespace
