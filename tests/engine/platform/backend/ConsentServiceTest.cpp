// The consent form services: what the headless scripts answer and when, the desktop form that
// asks once per region and remembers the answer, and the device values both keep.

#include "engine/platform/PlatformSettings.h"
#include "engine/platform/backend/DesktopConsentService.h"
#include "engine/platform/backend/HeadlessConsentService.h"
#include "engine/store/DeviceValues.h"
#include "engine/store/Prefs.h"
#include "engine/store/PrefsStore.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <map>

using namespace engine;
using testing::ElementsAre;

namespace {

// Runs the consent services through the steps a game takes and records each reply in order. A test
// picks a headless or desktop service, RunFlow starts the chain of requests, and the fixture's
// frame listener pumps the service so that delayed replies arrive as the test steps the engine.
// The preferences store has to be installed before a service is used, because the answer is
// expected to outlast the service that took it. Tests then compare the replies, the consent status
// and the stored device values.
class ConsentServiceTest : public testing_support::EngineTest {
protected:
    ConsentServiceTest() : store(std::make_unique<PrefsStore>(TempDir() / "prefs.db")) {
        Prefs::Install(store.get());
        // The listener reads the member on each frame, so it does nothing until a test has chosen
        // a service, and it follows along when a test replaces one.
        engine->AddFrameStartListener([this] {
            if (service) service->Pump(engine->clock().realtimeSinceStartup());
        });
    }
    // Takes the store out of use before the members, the store among them, are destroyed.
    ~ConsentServiceTest() override { Prefs::Uninstall(); }

    void UseHeadless(std::vector<std::string> settings) {
        service = HeadlessConsentService::FromSettings(PlatformSettings::Parse(settings));
    }
    void UseDesktop(std::vector<std::string> settings) {
        service = DesktopConsentService::FromSettings(PlatformSettings::Parse(settings));
    }

    // The steps the game takes, each written to `heard` as its reply arrives: the update, then
    // the load when a form is available, then the show when consent is required.
    void RunFlow() {
        // The callbacks capture only the fixture, because they may run frames after RunFlow has
        // returned. Each request is made from inside the reply to the one before, so a service
        // must cope with being called again from its own callback.
        service->RequestConsentInfoUpdate({}, [this](const std::optional<ConsentError>& error) {
            heard.push_back("update " + ConsentErrorText(error));
            // The flow ends here after an error, or where no form is needed, leaving a single
            // entry in the record.
            if (error || !service->IsConsentFormAvailable()) return;
            service->LoadConsentForm([this](std::shared_ptr<ConsentForm> form,
                                            const std::optional<ConsentError>& error) {
                // The error text adds nothing on success, which is why a good load reads "load
                // Required" with two spaces.
                heard.push_back(std::string("load ") + ConsentErrorText(error) + " " +
                                ConsentStatusName(service->consentStatus()));
                // A form can be loaded even when consent was given earlier, so the status decides
                // whether it is shown.
                if (error || service->consentStatus() != ConsentStatus::Required) return;
                service->ShowForm(form, [this](const std::optional<ConsentError>& error) {
                    heard.push_back("shown " + ConsentErrorText(error));
                });
            });
        });
    }

    // Declared before the service, so it is destroyed after it.
    std::unique_ptr<PrefsStore> store;
    std::unique_ptr<ConsentService> service;
    std::vector<std::string> heard;
};

// One script and everything it should leave behind: the replies in order, the final status, and
// the device values.
struct ScriptCase {
    const char* script;
    std::vector<std::string> heard;
    ConsentStatus status;
    bool personalised;
    int gdprApplies;     // -1: not written
    const char* record;  // "IABTCF_TCString" afterwards
};

// GoogleTest finds this by the type's namespace and prints the script's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const ScriptCase& c, std::ostream* out) {
    *out << c.script;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base next to the fixture's own.
class HeadlessConsentScriptTest : public ConsentServiceTest,
                                  public testing::WithParamInterface<ScriptCase> {};

// Without a delay every reply comes inside the call that asked for it.
TEST_P(HeadlessConsentScriptTest, AnswersEachRequestAsScripted) {
    const ScriptCase& c = GetParam();
    UseHeadless({std::string("consent=") + c.script});
    RunFlow();
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(service->consentStatus(), c.status);
    EXPECT_EQ(service->personalisedAdsAllowed(), c.personalised);
    EXPECT_FALSE(service->isFormShowing());
    // The default of -1 tells a value that was never written from a written 0, which means the
    // rules do not apply.
    EXPECT_EQ(DeviceValues::GetInt(ConsentService::kGdprAppliesKey, -1), c.gdprApplies);
    EXPECT_EQ(DeviceValues::GetString(ConsentService::kTcStringKey), c.record);
    // Three more frames pump the service again; a reply that stayed queued would show up twice.
    Step(3);
    EXPECT_EQ(heard, c.heard) << "answered again";
}

// Obtained means that the form was answered, not that the answer was yes: required_then_denied
// ends as Obtained with personalised ads off and the rejected record. The GDPR value is written by
// a successful update, so load_error and show_error leave 1 behind, while update_error and never
// leave it unwritten. The script names double as test names, so they may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Scripts, HeadlessConsentScriptTest,
    testing::Values(
        ScriptCase{"not_required", {"update "}, ConsentStatus::NotRequired, true, 0, ""},
        // Answered on an earlier run: accepted, so nothing is shown.
        ScriptCase{"obtained",
                   {"update ", "load  Obtained"},
                   ConsentStatus::Obtained,
                   true,
                   1,
                   ConsentService::kAcceptedRecord},
        ScriptCase{"required_then_obtained",
                   {"update ", "load  Required", "shown "},
                   ConsentStatus::Obtained,
                   true,
                   1,
                   ConsentService::kAcceptedRecord},
        ScriptCase{"required_then_denied",
                   {"update ", "load  Required", "shown "},
                   ConsentStatus::Obtained,
                   false,
                   1,
                   ConsentService::kRejectedRecord},
        ScriptCase{"update_error",
                   {"update The consent information could not be updated (scripted)"},
                   ConsentStatus::Unknown,
                   false,
                   -1,
                   ""},
        ScriptCase{"load_error",
                   {"update ", "load The consent form could not be loaded (scripted) Required"},
                   ConsentStatus::Required,
                   false,
                   1,
                   ""},
        ScriptCase{
            "show_error",
            {"update ", "load  Required", "shown The consent form could not be shown (scripted)"},
            ConsentStatus::Required,
            false,
            1,
            ""},
        ScriptCase{"never", {}, ConsentStatus::Unknown, false, -1, ""}),
    [](const auto& info) { return std::string(info.param.script); });

// Each reply takes the delay of simulated real time, counted from the frame it was asked in;
// the shown form answers itself one delay after it came up.
TEST_F(ConsentServiceTest, WithADelayEachReplyComesThatMuchLater) {
    UseHeadless({"consent=required_then_obtained", "consent_delay=0.5"});
    // The service learns the time only from being pumped, so one frame runs first to give the
    // request a moment to count from.
    Step(1, 0.25);
    RunFlow();
    EXPECT_TRUE(heard.empty()) << "answered inside the call";
    std::vector<size_t> heardAfter;
    for (int frame = 0; frame < 12; ++frame) {
        Step(1, 0.25);
        heardAfter.push_back(heard.size());
    }
    // With frames of 0.25 s a delay of 0.5 s takes two frames. The update arrives in the second
    // frame and asks for the load, which arrives in the fourth; the form then comes up and answers
    // itself in the sixth. The count stays at 3 after that, so no reply is repeated.
    EXPECT_THAT(heardAfter, ElementsAre(0, 1, 1, 2, 2, 3, 3, 3, 3, 3, 3, 3));
    EXPECT_EQ(service->consentStatus(), ConsentStatus::Obtained);
}

TEST_F(ConsentServiceTest, WhileAScriptedFormIsUpTheInterfaceMayAnswerItFirst) {
    UseHeadless({"consent=required_then_obtained", "consent_delay=2"});
    RunFlow();
    // The update takes 2 s and the load another 2 s, so just past 4 s the form is up, and its own
    // answer is not due until about 6 s.
    StepSeconds(4.1, 0.25);
    ASSERT_TRUE(service->isFormShowing());
    // The script would accept; answering no here shows that the answer from the interface counts.
    service->AnswerForm(false);
    EXPECT_FALSE(service->isFormShowing());
    // Runs past the moment of the scripted answer, which must neither call back a second time nor
    // turn the rejection into consent.
    StepSeconds(3, 0.25);
    EXPECT_THAT(heard, ElementsAre("update ", "load  Required", "shown "));
    EXPECT_FALSE(service->personalisedAdsAllowed());
    EXPECT_EQ(DeviceValues::GetString(ConsentService::kTcStringKey),
              ConsentService::kRejectedRecord);
}

TEST_F(ConsentServiceTest, NeverLeavesTheUpdateUnansweredForGood) {
    UseHeadless({"consent=never", "consent_delay=1"});
    RunFlow();
    // Sixty times the delay, so a reply that was merely late would have come.
    StepSeconds(60, 0.5);
    EXPECT_TRUE(heard.empty());
}

TEST_F(ConsentServiceTest, ShowingNoFormOrASecondFormIsAnError) {
    UseDesktop({"consent_region=eea"});
    std::vector<std::string> errors;
    auto record = [&](const std::optional<ConsentError>& error) {
        errors.push_back(ConsentErrorText(error));
    };
    // Asking to show no form is reported through the callback, like the other errors, and does not
    // stop the flow that follows.
    service->ShowForm(nullptr, record);
    RunFlow();
    Step(3);
    // The second form is refused only because one is already up, so the test is pointless without
    // it.
    ASSERT_TRUE(service->isFormShowing());
    // The refusal goes to the second caller's callback; the first form keeps its own and still
    // waits for an answer.
    service->ShowForm(std::make_shared<ConsentForm>(9), record);
    Step();
    EXPECT_THAT(errors,
                ElementsAre("no consent form to show", "a consent form is already showing"));
    EXPECT_TRUE(service->isFormShowing()) << "the form on the screen stays";
}

TEST_F(ConsentServiceTest, TheDesktopFormAsksOnceInARegionThatNeedsConsent) {
    UseDesktop({"consent_region=eea"});
    RunFlow();
    EXPECT_TRUE(heard.empty()) << "the desktop answers from the next frame";
    Step(5);
    EXPECT_THAT(heard, ElementsAre("update ", "load  Required"));
    EXPECT_TRUE(service->isFormShowing());
    // Unlike a scripted form, the desktop form never answers itself, however many frames pass.
    Step(100);
    EXPECT_TRUE(service->isFormShowing()) << "the player takes their time";

    service->AnswerForm(true);
    // The first answer closes the form at once, although its callback waits for the next frame. If
    // this second answer counted, personalised ads would end up off.
    service->AnswerForm(false);  // no form showing any more: no effect
    Step();
    EXPECT_THAT(heard, ElementsAre("update ", "load  Required", "shown "));
    EXPECT_TRUE(service->personalisedAdsAllowed());
    EXPECT_EQ(DeviceValues::GetInt(ConsentService::kGdprAppliesKey), 1);

    // The next start remembers the answer: the form loads but is not shown.
    heard.clear();
    // The old store is closed before a new one opens the same prefs.db, so the answer must come
    // back from the file and not from memory.
    store.reset();
    store = std::make_unique<PrefsStore>(TempDir() / "prefs.db");
    Prefs::Install(store.get());
    // A new service has no memory of the form, so what it knows about the answer comes from the
    // stored values.
    UseDesktop({"consent_region=eea"});
    RunFlow();
    Step(5);
    EXPECT_THAT(heard, ElementsAre("update ", "load  Obtained"));
    EXPECT_TRUE(service->personalisedAdsAllowed());
}

TEST_F(ConsentServiceTest, TheDesktopRemembersARejectionToo) {
    UseDesktop({"consent_region=eea"});
    RunFlow();
    Step(3);
    service->AnswerForm(false);
    Step();
    EXPECT_FALSE(service->personalisedAdsAllowed());
    heard.clear();
    // Only the service is replaced here; the store stays open, so this checks that the new service
    // reads the answer, not that it survives on disk.
    UseDesktop({"consent_region=eea"});
    RunFlow();
    Step(3);
    // A rejection also counts as answered, so the player is not asked again, yet personalised ads
    // stay off.
    EXPECT_THAT(heard, ElementsAre("update ", "load  Obtained"));
    EXPECT_FALSE(service->personalisedAdsAllowed());
}

TEST_F(ConsentServiceTest, ElsewhereTheDesktopNeedsNoConsentAndShowsNoForm) {
    UseDesktop({"consent_region=other"});
    RunFlow();
    Step(3);
    // No form is available outside the region, so the flow stops after the update.
    EXPECT_THAT(heard, ElementsAre("update "));
    EXPECT_EQ(service->consentStatus(), ConsentStatus::NotRequired);
    EXPECT_TRUE(service->personalisedAdsAllowed());
    // A 0 is written rather than nothing, so that a reader can tell "does not apply" from "not yet
    // known".
    EXPECT_EQ(DeviceValues::GetInt(ConsentService::kGdprAppliesKey, -1), 0);
}

struct LocaleCase {
    const char* locale;
    bool needsConsent;
};

TEST(ConsentRegionTest, TheSystemLocalesTerritoryDecides) {
    // The territory decides, not the language: de_DE needs consent but a bare de does not, and
    // en_GB does while en_US does not. The territory may be in lower case, as in el_gr, and an
    // encoding or modifier after it is ignored.
    const LocaleCase cases[] = {
        {"de_DE.UTF-8", true}, {"fr_FR", true}, {"nb_NO.UTF-8", true},  {"en_GB@euro", true},
        {"de_CH.utf8", true},  {"el_gr", true}, {"en_US.UTF-8", false}, {"ja_JP.UTF-8", false},
        {"tr_TR", false},      {"de", false},   {"C.UTF-8", false},     {"", false}};
    for (const LocaleCase& c : cases)
        EXPECT_EQ(DesktopConsentService::LocaleNeedsConsent(c.locale), c.needsConsent) << c.locale;

    // The lookup replaces the real environment, so the result does not depend on the locale of the
    // machine running the test.
    std::map<std::string, std::string> environment{{"LANG", "it_IT.UTF-8"}};
    auto lookup = [&](const char* name) -> const char* {
        auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_TRUE(
        DesktopConsentService::FromSettings(PlatformSettings(), lookup)->regionNeedsConsent());
    // The setting wins over the locale: it_IT alone would need consent.
    EXPECT_FALSE(DesktopConsentService::FromSettings(
                     PlatformSettings::Parse({"consent_region=other"}), lookup)
                     ->regionNeedsConsent());
}

TEST(ConsentSettingsTest, RejectsValuesThatDoNotFit) {
    // A delay of -1 is a valid number but out of range, while "later" is not a number; both are
    // refused when the service is made.
    for (const char* bad : {"consent=maybe", "consent_delay=-1", "consent_delay=later"})
        EXPECT_THROW(HeadlessConsentService::FromSettings(PlatformSettings::Parse({bad})),
                     SettingError)
            << bad;
    // The region must be one of the known words: "eea" is accepted in the tests above, but "eu" is
    // not taken to mean the same.
    EXPECT_THROW(
        DesktopConsentService::FromSettings(PlatformSettings::Parse({"consent_region=eu"})),
        SettingError);
}

}  // namespace
