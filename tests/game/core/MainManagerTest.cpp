// The game state hub: one per run, its start-up (language, advertisements, sign-in), the level
// flag reset and the rewarded-video hand-off.

#include "tests/support/GameTest.h"

#include "game/core/MainManager.h"
#include "game/services/TarnAdManager.h"
#include "game/services/TarnLoadingManager.h"
#include "game/services/TarnPrivacyManager.h"

#include "engine/core/Time.h"

#include <gmock/gmock.h>

#include <fstream>
#include <unistd.h>

using engine::GameObject;
using testing::ElementsAre;

namespace {

// Runs the game state hub in a small content folder and reads the outcome from its flags, the log
// and the platform's advertisement service. MainManager::Instance finds or makes the hub, and the
// Steps that follow let its start-up, the sign-in's answer and a video's outcome arrive. Restart
// begins a new run with other device settings, so a test fetches the hub after it. A completed
// video leads to GiveReward, which turns a waiting failure (bFailed) into a revive (bGrantRevive)
// or refuses it. The last tests cover how the networks wait for the user's consent.
class MainManagerTest : public testing_support::GameTest {
protected:
    // Content runs as an argument of the base constructor, before this class has any members, so
    // it has to be static.
    MainManagerTest() : GameTest({}, Content()) {}
    ~MainManagerTest() override {
        // The runtime ends first, so that nothing still uses the folder when it is removed.
        runtime.reset();
        std::filesystem::remove_all(ContentDir());
    }

    static std::filesystem::path ContentDir() {
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        return std::filesystem::temp_directory_path() / ("skylark-hub-" + std::to_string(::getpid()));
    }

    // A content folder of its own, made before the fixture's runtime reads it.
    static std::string Content() {
        auto dir = ContentDir();
        std::filesystem::create_directories(dir / "scenes");
        // Each stream is a temporary that closes at the end of its statement, so the file is
        // complete before the runtime opens it.
        std::ofstream(dir / "build.json") << R"({"scenes": ["A", "B", "WithHub"]})";
        std::ofstream(dir / "scenes/A.json") << R"({"objects": [{"name": "Field"}]})";
        std::ofstream(dir / "scenes/B.json") << R"({"objects": [{"name": "Hills"}]})";
        std::ofstream(dir / "scenes/WithHub.json")
            << R"({"objects": [{"name": "Scene Hub", "components": [{"type": "MainManager"}]}]})";
        return dir.string();
    }

    int HubObjects() {
        int count = 0;
        for (const auto& object : engine().world().objects())
            if (object->GetComponent<MainManager>() && !object->IsDestroyRequested()) ++count;
        return count;
    }

    // Keeps the log's order, so ElementsAre on the result checks how many lines there are as well
    // as their sequence.
    std::vector<std::string> Matching(const std::string& prefix) {
        std::vector<std::string> found;
        for (const auto& line : log.Lines())
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        return found;
    }
};

TEST_F(MainManagerTest, OneHubPerRunThatSurvivesSceneLoads) {
    engine().scenes().LoadNow("A");
    MainManager* first = MainManager::Instance();
    MainManager* second = MainManager::Instance();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->gameObject().name(), "Main Manager");
    engine::SceneManager::LoadScene("B");
    // Unlike LoadNow above, LoadScene takes effect in a later frame, so the load needs Steps to
    // happen.
    Step(2);
    EXPECT_EQ(MainManager::Instance(), first);
    EXPECT_EQ(HubObjects(), 1);
    // A single Start line over both scenes shows that the hub was carried over and not made anew.
    EXPECT_EQ(log.Count("MainManager Start"), 1);
}

// Instance takes a hub that is already in the scene instead of making one. Such a hub is not kept
// across loads, so the next call has to make a fresh "Main Manager".
TEST_F(MainManagerTest, AHubFoundInASceneLivesAndDiesWithIt) {
    engine().scenes().LoadNow("WithHub");
    MainManager* found = MainManager::Instance();
    EXPECT_EQ(found->gameObject().name(), "Scene Hub");
    engine::SceneManager::LoadScene("A");
    Step(1);
    MainManager* made = MainManager::Instance();
    EXPECT_EQ(made->gameObject().name(), "Main Manager");
    EXPECT_EQ(HubObjects(), 1);
}

struct LanguageCase {
    const char* setting;
    const char* strLang;
    bool forJapan;
};

TEST_F(MainManagerTest, LanguageFlagsFollowTheDevice) {
    const LanguageCase cases[] = {{"language=Japanese", "Japanese", true},
                                  {"language=Turkish", "Turkish", false},
                                  {"language=English", "English", false},
                                  {"language=Chinese", "Chinese", false}};
    for (const LanguageCase& c : cases) {
        Restart({c.setting});
        MainManager* hub = MainManager::Instance();
        // The flags are filled in during start-up, so they are read only after a frame has run.
        Step(1);
        EXPECT_EQ(hub->strLang, c.strLang);
        EXPECT_EQ(hub->bForJapan, c.forJapan) << c.setting;
    }
}

TEST_F(MainManagerTest, StartUpInitialisesAdvertisementsAndSignsIn) {
    // Being signed out is what makes the hub ask; sign_in_result sets the answer it gets.
    Restart({"signed_in=false", "sign_in_result=true"});
    MainManager::Instance();
    Step(3);
    EXPECT_TRUE(runtime->platform().ads().IsInitialized());
    EXPECT_THAT(Matching("Login success: "), ElementsAre("Login success: True"));
}

TEST_F(MainManagerTest, AFailedSignInOnlyLogs) {
    Restart({"signed_in=false", "sign_in_result=false"});
    MainManager::Instance();
    Step(3);
    EXPECT_THAT(Matching("Login success: "), ElementsAre("Login success: False"));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(MainManagerTest, NoSignInWhenAlreadySignedIn) {
    Restart({"signed_in=true"});
    MainManager::Instance();
    Step(3);
    EXPECT_TRUE(Matching("Login success: ").empty());
}

TEST_F(MainManagerTest, ResetClearsLevelFlagsAndKeepsLanguageVideoAndCause) {
    MainManager* hub = MainManager::Instance();
    Step(1);
    // Raises all eleven flags, so that one the reset passes over stays true and is named by the
    // loop below.
    for (bool* flag : {&hub->bCrashed, &hub->bLostLife, &hub->bGiveLife, &hub->bGrantRevive,
                       &hub->bRevived, &hub->bGameOver, &hub->bDoPause, &hub->bPaused, &hub->bReset,
                       &hub->bInfo, &hub->bFailed})
        *flag = true;
    hub->iCurrentScore = 700;
    hub->iGameOverType = 1;
    hub->bForJapan = true;
    hub->ResetLevelFlags();
    for (const char* flag : {"bCrashed", "bLostLife", "bGiveLife", "bGrantRevive", "bRevived",
                             "bGameOver", "bDoPause", "bPaused", "bReset", "bInfo", "bFailed"})
        EXPECT_FALSE(GetField(*hub, flag).get<bool>()) << flag;
    EXPECT_EQ(hub->iCurrentScore, 0);
    // The cause of the game over survives the reset, unlike the score, and so does the language
    // flag.
    EXPECT_EQ(hub->iGameOverType, 1);
    EXPECT_TRUE(hub->bForJapan);
}

TEST_F(MainManagerTest, AdvertisementsRotateOverTheThreeNetworks) {
    MainManager* hub = MainManager::Instance();
    // Four calls over three networks: the index goes 0, 1, 2 and back to 0, and each call logs its
    // index and then the network.
    for (int i = 0; i < 4; ++i) hub->ShowRewardedAd();
    EXPECT_THAT(Matching("ShowNextRewardedAd"),
                ElementsAre("ShowNextRewardedAd: 0", "ShowNextRewardedAd Admob",
                            "ShowNextRewardedAd: 1", "ShowNextRewardedAd Applovin",
                            "ShowNextRewardedAd: 2", "ShowNextRewardedAd OrreryAds",
                            "ShowNextRewardedAd: 0", "ShowNextRewardedAd Admob"));
    // The manager sits in the scene that outlasts loads, so its place in the rotation is not lost
    // with a level.
    EXPECT_EQ(GameObject::Find("Ad Manager")->scene().name(), "DontDestroyOnLoad");
}

TEST_F(MainManagerTest, ACompletedVideoGrantsTheRewardOnTheNextFrame) {
    Restart({"ad=complete"});
    MainManager* hub = MainManager::Instance();
    Step(1);
    // Without a waiting failure GiveReward would refuse, and the completed video would grant
    // nothing.
    hub->bFailed = true;
    hub->ShowRewardedAd();
    Step(1);  // the outcome arrives at this frame's start; the hub acts in its Update
    EXPECT_TRUE(log.Contains("Rewarded Completed True"));
    EXPECT_THAT(Matching("GiveReward"), ElementsAre("GiveReward"));
    EXPECT_FALSE(hub->bFailed);
    EXPECT_TRUE(hub->bGrantRevive);
}

TEST_F(MainManagerTest, AFailedVideoChangesNothing) {
    Restart({"ad=fail"});
    MainManager* hub = MainManager::Instance();
    Step(1);
    hub->bFailed = true;
    hub->ShowRewardedAd();
    Step(2);
    EXPECT_TRUE(log.Contains("Rewarded Completed False"));
    // Still one line after two frames: a failure is handled once and not again in each Update.
    EXPECT_EQ(log.Count("Reward Failed!"), 1);
    EXPECT_TRUE(hub->bFailed);
    EXPECT_FALSE(hub->bGrantRevive);
}

TEST_F(MainManagerTest, BothVideoFlagsInOneFrameFailFirstThenReward) {
    MainManager* hub = MainManager::Instance();
    Step(2);  // start-up and the sign-in's answer
    // The check below compares the whole log, so the start-up lines have to go first.
    log.Clear();
    hub->bFailed = true;
    // Set by hand to put two outcomes into one frame. The failed one leaves bFailed as it is, so
    // the reward handled after it still finds a failure to revive.
    hub->isVideoCompleted = true;
    hub->isVideoFailed = true;
    Step(1);
    EXPECT_THAT(log.Lines(), ElementsAre("Reward Failed!", "GiveReward"));
}

// A video's reward revives a failure that waits for it, once per level: a reward for a level
// that is not failing, or one that already had its revive, or while the game is paused, is
// refused (the player may have asked for two videos, or left the fail menu while one played).
struct RewardCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can capture nothing and work only
    // through the hub they are given.
    void (*arrange)(MainManager& hub);
    bool granted;
};

// Deriving from MainManagerTest gives each case its own fixture, with the same content folder and
// a fresh hub.
class GiveRewardTest : public MainManagerTest, public testing::WithParamInterface<RewardCase> {};

TEST_P(GiveRewardTest, RevivesOnlyAFailureThatWaitsForIt) {
    MainManager* hub = MainManager::Instance();
    // Lets start-up and the sign-in finish, so that none of their lines land in the log after the
    // Clear below.
    Step(2);
    hub->ResetLevelFlags();
    GetParam().arrange(*hub);
    // Kept from before the call, because a refusal must leave bFailed as it was arranged: false
    // for a level that is not failing, true in the other refused cases.
    bool failed = hub->bFailed;
    log.Clear();
    hub->GiveReward();
    if (GetParam().granted) {
        EXPECT_THAT(log.Lines(), ElementsAre("GiveReward"));
        EXPECT_TRUE(hub->bGrantRevive);
        EXPECT_FALSE(hub->bFailed);
    } else {
        // The only line expected, so a refused reward does not log the plain "GiveReward" as well.
        EXPECT_THAT(log.Lines(), ElementsAre("GiveReward: no failure to revive"));
        EXPECT_FALSE(hub->bGrantRevive);
        EXPECT_EQ(hub->bFailed, failed);
    }
}

// GoogleTest accepts only letters, digits and underscores in generated test names, hence the names
// without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, GiveRewardTest,
    testing::Values(RewardCase{"AFailedLevel", [](MainManager& hub) { hub.bFailed = true; }, true},
                    RewardCase{"ALevelThatIsNotFailing", [](MainManager&) {}, false},
                    RewardCase{"ASecondFailureOfTheLevel",
                               [](MainManager& hub) {
                                   hub.bFailed = true;
                                   hub.GiveReward();
                                   // Lowered as if the revive had been used, so that the flag
                                   // being false at the end speaks for the second GiveReward and
                                   // not the first.
                                   hub.bGrantRevive = false;
                                   hub.bFailed = true;
                               },
                               false},
                    RewardCase{"TheNextLevelAfterARevive",
                               [](MainManager& hub) {
                                   hub.bFailed = true;
                                   hub.GiveReward();
                                   // The difference from the case before: the reset makes a revive
                                   // available again.
                                   hub.ResetLevelFlags();
                                   hub.bFailed = true;
                               },
                               true},
                    RewardCase{"AFailedLevelThatIsPaused",
                               [](MainManager& hub) {
                                   hub.bFailed = true;
                                   hub.bPaused = true;
                               },
                               false},
                    RewardCase{"AFailedLevelAboutToPause",
                               [](MainManager& hub) {
                                   hub.bFailed = true;
                                   // Enough by itself to refuse the reward, although bPaused is
                                   // not set yet.
                                   hub.bDoPause = true;
                               },
                               false}),
    [](const testing::TestParamInfo<RewardCase>& info) { return info.param.name; });

// The networks are set up only once they can be told whether the user consented: the hub
// waits for the startup scene's flow, however long it takes.
TEST_F(MainManagerTest, AdvertisementsWaitForTheStartupConsent) {
    Restart({"consent=required_then_obtained", "consent_delay=1"});
    // Starts the consent flow before there is a hub, so the hub meets one already under way and
    // has to wait for its result.
    TarnPrivacyManager::RequestTrackingAuthorization(&TarnLoadingManager::Initialize);
    MainManager::Instance();
    engine::AdMediation& ads = runtime->platform().ads();
    // The answer comes about 3 s in; the checks at 2.9 s and 3.1 s sit on either side of it.
    StepSeconds(2.9, 0.1);
    EXPECT_FALSE(ads.IsInitialized());
    EXPECT_EQ(log.Count("Initialize"), 1) << "the hub started a flow of its own";
    StepSeconds(0.2, 0.1);
    EXPECT_TRUE(ads.IsInitialized());
    EXPECT_TRUE(ads.hasUserConsent());
    // Consent is passed on once, even though both the startup flow and the hub are present.
    EXPECT_EQ(Matching("Advertisement consent: ").size(), 1u);
}

struct HubConsentCase {
    const char* consent;
    bool given;
};

// A run that starts straight in a level or the menu has no startup scene: the hub asks itself,
// and leaves the time scale alone, since a level may be paused.
TEST_F(MainManagerTest, WithoutTheStartupSceneTheHubSettlesTheConsent) {
    // The networks start in all four cases; a denial or a failed update only changes the consent
    // they are told.
    const HubConsentCase cases[] = {{"not_required", true},
                                    {"required_then_obtained", true},
                                    {"required_then_denied", false},
                                    {"update_error", false}};
    for (const HubConsentCase& c : cases) {
        Restart({std::string("consent=") + c.consent});
        log.Clear();
        // Stands for a paused level: the consent has to settle within two frames without any game
        // time passing, and the scale must still be 0 afterwards.
        engine::Time::SetTimeScale(0);
        MainManager::Instance();
        Step(2);
        engine::AdMediation& ads = runtime->platform().ads();
        EXPECT_TRUE(ads.IsInitialized()) << c.consent;
        EXPECT_EQ(ads.hasUserConsent(), c.given) << c.consent;
        EXPECT_EQ(engine::Time::timeScale(), 0) << c.consent;
        // This line comes from the startup scene's flow, so its absence shows that the hub settled
        // the consent by another path.
        EXPECT_FALSE(log.Contains("Initialize consentStatus: ")) << c.consent;
    }
}

TEST_F(MainManagerTest, WithAServiceThatNeverAnswersTheAdvertisementsStartWithoutConsent) {
    Restart({"consent=never"});
    MainManager::Instance();
    // The hub gives up waiting at about 10 s: nothing has started at 9.9 s, and by 10.2 s the
    // networks run without consent.
    StepSeconds(9.9, 0.1);
    EXPECT_FALSE(runtime->platform().ads().IsInitialized());
    StepSeconds(0.3, 0.1);
    EXPECT_TRUE(runtime->platform().ads().IsInitialized());
    EXPECT_FALSE(runtime->platform().ads().hasUserConsent());
    // Giving up is reported as one error, not one in each frame that follows.
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
