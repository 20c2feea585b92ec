// The startup scene as a player meets it, for every answer the consent service can give: the
// log of the flow, the consent the advertisements are told, game time frozen while the flow
// runs and running after it, and the menu loading once the logo's timeline and the flow are
// over. Also the consent form shown and answered by a tap, and a start without the logo.

#include "tests/content/FlowFixture.h"

#include "game/services/TarnLoadingManager.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace testing_support;
using testing::ElementsAreArray;

namespace {

// The startup timeline starts the flow at 3.0 s, in the frame after that time has passed.
constexpr double kFlowStarts = 3.0 + 1.0 / 60;

struct OutcomeCase {
    const char* name;
    std::vector<std::string> platform;
    std::vector<std::string> flow;  // the flow's log lines, in order
    bool consent;                   // what the advertisements are told
    int errors;
    double flowSeconds;  // from its start to its final callback
};

void PrintTo(const OutcomeCase& c, std::ostream* out) {
    *out << c.name;
}

class StartupOutcomeTest : public FlowFixture, public testing::WithParamInterface<OutcomeCase> {
protected:
    StartupOutcomeTest() : FlowFixture(GetParam().platform) {}

    std::vector<std::string> FlowLines() const {
        static const char* const kSteps[] = {"CheckForGDPR",         "Initialize",
                                             "OnConsentInfoUpdated", "LoadConsentForm",
                                             "OnLoadConsentForm",    "OnShowForm"};
        std::vector<std::string> lines;
        for (const auto& entry : log.entries)
            if (std::any_of(std::begin(kSteps), std::end(kSteps),
                            [&](const char* step) { return entry.text.rfind(step, 0) == 0; }))
                lines.push_back(entry.text);
        return lines;
    }
    double RealTimeOf(const std::string& text) const {
        for (const auto& entry : log.entries)
            if (entry.text == text) return entry.realTime;
        return -1;
    }
};

TEST_P(StartupOutcomeTest, EndsTheFlowOnceThenLoadsTheMenu) {
    const OutcomeCase& c = GetParam();
    LoadLevel("Startup");
    StepSeconds(kFlowStarts + 0.01);
    if (c.flowSeconds > 0.1) {
        // Halfway through the flow game time stands still.
        double gameTime = engine().clock().time();
        StepSeconds(c.flowSeconds / 2);
        EXPECT_EQ(engine::Time::timeScale(), 0);
        EXPECT_DOUBLE_EQ(engine().clock().time(), gameTime);
        EXPECT_FALSE(runtime->platform().ads().IsConsentKnown());
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Startup");
    }
    StepSeconds(c.flowSeconds + 0.5);

    std::vector<std::string> flow = c.flow;
    flow.insert(flow.begin(), {"CheckForGDPR", "Initialize"});
    flow.push_back("Initialize consentStatus: Authorized");
    EXPECT_THAT(FlowLines(), ElementsAreArray(flow));
    EXPECT_TRUE(runtime->platform().ads().IsConsentKnown());
    EXPECT_EQ(runtime->platform().ads().hasUserConsent(), c.consent);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(static_cast<int>(log.Errors().size()), c.errors);

    double answered = RealTimeOf("Initialize consentStatus: Authorized");
    EXPECT_NEAR(answered, kFlowStarts + c.flowSeconds, 0.02);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Menu");
    EXPECT_NEAR(RealTimeOf("Scene loaded: Menu") - answered, 0.1, 0.035);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, StartupOutcomeTest,
    testing::Values(
        OutcomeCase{"NoFormRequired",
                    {"consent=not_required", "consent_delay=0.5"},
                    {"OnConsentInfoUpdated: "},
                    true,
                    0,
                    0.5},
        OutcomeCase{"AnsweredOnAnEarlierRun",
                    {"consent=obtained", "consent_delay=0.5"},
                    {"OnConsentInfoUpdated: ", "LoadConsentForm", "OnLoadConsentForm:  Obtained"},
                    true,
                    0,
                    1.0},
        OutcomeCase{"RequiredThenObtained",
                    {"consent=required_then_obtained", "consent_delay=0.5"},
                    {"OnConsentInfoUpdated: ", "LoadConsentForm", "OnLoadConsentForm:  Required",
                     "OnShowForm: "},
                    true,
                    0,
                    1.5},
        OutcomeCase{"RequiredThenDenied",
                    {"consent=required_then_denied", "consent_delay=0.5"},
                    {"OnConsentInfoUpdated: ", "LoadConsentForm", "OnLoadConsentForm:  Required",
                     "OnShowForm: "},
                    false,
                    0,
                    1.5},
        OutcomeCase{"UpdateError",
                    {"consent=update_error", "consent_delay=0.5"},
                    {"OnConsentInfoUpdated: The consent information could not be updated "
                     "(scripted)"},
                    false,
                    1,
                    0.5},
        OutcomeCase{"LoadError",
                    {"consent=load_error", "consent_delay=0.5"},
                    {"OnConsentInfoUpdated: ", "LoadConsentForm",
                     "OnLoadConsentForm: The consent form could not be loaded (scripted) Required"},
                    false,
                    1,
                    1.0},
        OutcomeCase{"ShowError",
                    {"consent=show_error", "consent_delay=0.5"},
                    {"OnConsentInfoUpdated: ", "LoadConsentForm", "OnLoadConsentForm:  Required",
                     "OnShowForm: The consent form could not be shown (scripted)"},
                    false,
                    1,
                    1.5},
        // The whole flow inside the call that starts it: time must not stay frozen.
        OutcomeCase{"ImmediateReply",
                    {"consent=required_then_obtained"},
                    {"OnConsentInfoUpdated: ", "LoadConsentForm", "OnLoadConsentForm:  Required",
                     "OnShowForm: "},
                    true,
                    0,
                    0},
        OutcomeCase{"NoReplyAtAll", {"consent=never"}, {}, false, 1, 10.0}),
    [](const auto& info) { return std::string(info.param.name); });

class StartupSceneTest : public FlowFixture {
protected:
    explicit StartupSceneTest(std::vector<std::string> platform = {})
        : FlowFixture(std::move(platform)) {}
};

class StartupFormTest : public StartupSceneTest {
protected:
    // The update takes 3 s and the form stays up 3 s before the scripted user rejects it.
    StartupFormTest() : StartupSceneTest({"consent=required_then_denied", "consent_delay=3"}) {}
};

TEST_F(StartupFormTest, TheConsentFormIsShownUntilATapAnswersIt) {
    LoadLevel("Startup");
    StepSeconds(kFlowStarts + 5.5);
    EXPECT_FALSE(Shown("DesktopOverlays/Consent")) << "shown before it was loaded";
    StepSeconds(1);
    ASSERT_TRUE(Shown("DesktopOverlays/Consent"));
    EXPECT_FALSE(Shown("DesktopOverlays/Consent/Card/Details"));
    Tap("DesktopOverlays/Consent/Card/More");
    EXPECT_TRUE(Shown("DesktopOverlays/Consent/Card/Details"));
    Tap("DesktopOverlays/Consent/Card/Accept");
    EXPECT_FALSE(Shown("DesktopOverlays/Consent"));
    StepSeconds(5);
    EXPECT_TRUE(runtime->platform().ads().hasUserConsent()) << "the tap, not the script, answered";
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Menu");
    EXPECT_TRUE(log.Errors().empty());
}

// The same form for a player whose game speaks Japanese: the card, its link and the details the
// link opens, and the link's label again once the details close.
class JapaneseFormTest : public StartupSceneTest {
protected:
    JapaneseFormTest()
        : StartupSceneTest(
              {"consent=required_then_denied", "consent_delay=3", "language=Japanese"}) {}

    static std::string TextOf(const std::string& path) {
        return At("DesktopOverlays/Consent/Card/" + path)->GetComponent<engine::Text>()->text;
    }
};

TEST_F(JapaneseFormTest, TheFormAndItsLinkSpeakThePlayersLanguage) {
    LoadLevel("Startup");
    StepSeconds(kFlowStarts + 6.5);
    ASSERT_TRUE(Shown("DesktopOverlays/Consent"));
    EXPECT_EQ(TextOf("Title"), "プライバシー");
    EXPECT_EQ(TextOf("Body").rfind("Skylarkでは動画広告", 0), 0u) << TextOf("Body");
    EXPECT_EQ(TextOf("More"), "この選択について");
    Tap("DesktopOverlays/Consent/Card/More");
    EXPECT_TRUE(Shown("DesktopOverlays/Consent/Card/Details"));
    EXPECT_EQ(TextOf("More"), "閉じる");
    EXPECT_EQ(TextOf("Details").rfind("回答は", 0), 0u) << TextOf("Details");
    Tap("DesktopOverlays/Consent/Card/More");
    EXPECT_FALSE(Shown("DesktopOverlays/Consent/Card/Details"));
    EXPECT_EQ(TextOf("More"), "この選択について");
}

class SkippedIntroTest : public StartupSceneTest {
protected:
    SkippedIntroTest() : StartupSceneTest({"consent=required_then_denied", "consent_delay=0.2"}) {}
};

TEST_F(SkippedIntroTest, WithoutTheLogoTheFlowStillSettlesTheConsent) {
    LoadLevel("Startup");
    engine::GameObject::Find("Startup")->GetComponent<TarnLoadingManager>()->skipIntro = true;
    StepSeconds(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Menu");
    EXPECT_TRUE(runtime->platform().ads().IsConsentKnown());
    EXPECT_FALSE(runtime->platform().ads().hasUserConsent());
    EXPECT_FALSE(log.Contains("Panel"));
}

}  // namespace
