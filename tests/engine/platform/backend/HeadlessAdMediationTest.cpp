// Headless rewarded videos through the frame loop: scripted outcomes after a delay of
// simulated real time, reported once each, on the main loop.

#include "engine/platform/PlatformSettings.h"
#include "engine/platform/backend/HeadlessAdMediation.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

using namespace engine;
using testing::ElementsAre;

namespace {

// Runs headless rewarded videos through the engine's frame loop and checks when, in what order and
// how often their scripted outcomes arrive. Make builds the mediation from settings text,
// initialises it and has each frame pump it with real time; Show asks for a video and collects its
// outcome. An outcome is not reported inside the request but by the Pump at which its delay has
// passed. Steps of 0.25 seconds let the tests name the exact frame, and the delays used are whole
// multiples of that step.
class HeadlessAdMediationTest : public testing_support::EngineTest {
  protected:
    void Make(std::vector<std::string> items) {
        ads = HeadlessAdMediation::FromSettings(PlatformSettings::Parse(items));
        ads->Initialize();
        engine->AddFrameStartListener(
            [this] { ads->Pump(engine->clock().realtimeSinceStartup()); });
    }
    // Shows a video whose outcome is written to `outcomes`.
    void Show(AdNetwork network) {
        ads->ShowRewardedVideo(network, [this](bool rewarded) { outcomes.push_back(rewarded); });
    }

    std::unique_ptr<HeadlessAdMediation> ads;
    std::vector<bool> outcomes;
};

struct OutcomeCase {
    const char* name;
    std::vector<std::string> settings;
    double delay;                // what the settings ask for
    std::vector<bool> outcomes;  // after the delay has passed
    const char* line;            // the outcome's log line, nullptr for none
};

// Joins the fixture to the table, so that each row runs as a test of its own with a fresh engine.
class ScriptedOutcomeTest : public HeadlessAdMediationTest,
                            public testing::WithParamInterface<OutcomeCase> {};

TEST_P(ScriptedOutcomeTest, ArrivesOnceAfterTheDelay) {
    const OutcomeCase& c = GetParam();
    Make(c.settings);
    Step(2, 0.25);  // real time 0.5
    Show(AdNetwork::AppLovin);
    EXPECT_TRUE(log.Contains("Rewarded video (AppLovin) started"));
    EXPECT_TRUE(outcomes.empty()) << "reported inside the request";

    // A delay of 1.5 gives 6: five frames must pass in silence and the sixth brings the outcome.
    // With no delay the count is 0, the silent part is skipped and the first frame after the
    // request delivers.
    int framesBefore = static_cast<int>(c.delay / 0.25);
    if (framesBefore > 0) {
        Step(framesBefore - 1, 0.25);
        EXPECT_TRUE(outcomes.empty()) << "reported a frame early";
    }
    Step(1, 0.25);
    // For the row that never reports, the expected list is empty, so this checks that nothing
    // came.
    EXPECT_EQ(outcomes, c.outcomes);
    // Ten more seconds, well past the longest delay in the table, in which a repeated report would
    // show.
    Step(40, 0.25);
    EXPECT_EQ(outcomes, c.outcomes) << "reported again";
    if (c.line) {
        EXPECT_EQ(log.Count(c.line), 1);
    } else {
        // A video that never reports must not log an ending either, neither a good one nor a bad
        // one.
        EXPECT_FALSE(log.Contains("Rewarded video (AppLovin) completed"));
        EXPECT_FALSE(log.Contains("Rewarded video (AppLovin) failed"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ScriptedOutcomeTest,
    testing::Values(
        OutcomeCase{"CompleteByDefault", {}, 0, {true}, "Rewarded video (AppLovin) completed"},
        OutcomeCase{"CompleteAfterTwoSeconds",
                    {"ad=complete", "ad_delay=2"},
                    2,
                    {true},
                    "Rewarded video (AppLovin) completed"},
        OutcomeCase{"FailAfterOneAndAHalf",
                    {"ad=fail", "ad_delay=1.5"},
                    1.5,
                    {false},
                    "Rewarded video (AppLovin) failed"},
        OutcomeCase{"Never", {"ad=never", "ad_delay=1"}, 1, {}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeadlessAdMediationTest, TheDelayIsRealTimeAndRunsWhileGameTimeStands) {
    Make({"ad_delay=1"});
    // Game time stands still from here, so a delay counted in game time would never run out.
    Time::SetTimeScale(0);
    Step(1, 0.25);
    Show(AdNetwork::AdMob);
    // Three frames make 0.75 of the second asked for; the fourth completes it.
    Step(3, 0.25);
    EXPECT_TRUE(outcomes.empty());
    Step(1, 0.25);
    EXPECT_THAT(outcomes, ElementsAre(true));
}

TEST_F(HeadlessAdMediationTest, VideosReportInTheOrderAsked) {
    Make({"ad_delay=0.5"});
    std::vector<std::string> order;
    // All three are asked for between the same two frames and fall due together on the second
    // frame after, so their order can come only from the order of the requests.
    for (AdNetwork network : {AdNetwork::AdMob, AdNetwork::AppLovin, AdNetwork::OrreryAds})
        ads->ShowRewardedVideo(
            network, [&order, network](bool) { order.push_back(AdNetworkName(network)); });
    Step(1, 0.25);
    EXPECT_TRUE(order.empty());
    Step(1, 0.25);
    EXPECT_THAT(order, ElementsAre("AdMob", "AppLovin", "OrreryAds"));
    // The callbacks write to the local `order`, so none may still be waiting when the test
    // returns.
    EXPECT_EQ(ads->pendingVideos(), 0);
}

TEST_F(HeadlessAdMediationTest, ARequestBeforeInitialisingFails) {
    // Built by hand because Make would initialise it. That also means the frame listener has to be
    // added here.
    ads = std::make_unique<HeadlessAdMediation>(HeadlessAdMediation::Outcome::Complete, 0);
    engine->AddFrameStartListener([this] { ads->Pump(engine->clock().realtimeSinceStartup()); });
    EXPECT_FALSE(ads->IsInitialized());
    Show(AdNetwork::OrreryAds);
    // The refusal takes the same way as other outcomes and reaches the callback from a frame's
    // Pump.
    Step();
    EXPECT_THAT(outcomes, ElementsAre(false));
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_FALSE(log.Contains("Rewarded video (OrreryAds) started"));
}

TEST_F(HeadlessAdMediationTest, ConsentIsKeptAndLogged) {
    Make({});
    // Consent has to be given: it is off until someone sets it.
    EXPECT_FALSE(ads->hasUserConsent());
    ads->SetUserConsent(true);
    EXPECT_TRUE(ads->hasUserConsent());
    EXPECT_TRUE(log.Contains("Advertisement consent: True"));
}

TEST(HeadlessAdSettingsTest, RejectsValuesThatDoNotFit) {
    // An unknown word, a negative delay and a delay that is no number, each refused before a
    // mediation exists.
    for (const char* bad : {"ad=sometimes", "ad_delay=-1", "ad_delay=soon"})
        EXPECT_THROW(HeadlessAdMediation::FromSettings(PlatformSettings::Parse({bad})),
                     SettingError)
            << bad;
}

}  // namespace
