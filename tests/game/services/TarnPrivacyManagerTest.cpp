// The consent flow's own rules: its real-time limit on the service (and not on the player), a
// reply that comes too late, a second request while one runs, and the device's consent values.

#include "tests/support/GameTest.h"

#include "game/services/TarnPrivacyManager.h"

#include "engine/core/Time.h"
#include "engine/platform/backend/DesktopConsentService.h"
#include "engine/platform/backend/HeadlessAdMediation.h"
#include "engine/platform/backend/HeadlessGamesService.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

class TarnPrivacyManagerTest : public testing_support::GameTest {
protected:
    // Starts a flow whose final callback is counted.
    void Request() {
        TarnPrivacyManager::RequestTrackingAuthorization([this](AttAuthorizationStatus status) {
            finals.push_back(AttAuthorizationStatusName(status));
        });
    }

    // Status names in order of arrival; a flow that ended twice would show up as an extra entry.
    std::vector<std::string> finals;
};

TEST_F(TarnPrivacyManagerTest, AServiceThatNeverAnswersIsLeftAfterTenSecondsOfRealTime) {
    Restart({"consent=never"});
    // With game time stopped, only real time can bring the limit about. Set after Restart, which
    // replaces the engine.
    engine::Time::SetTimeScale(0);  // as the startup scene has it while the flow runs
    Request();
    EXPECT_TRUE(TarnPrivacyManager::IsRunning());
    // 98 frames of 0.1 s make 9.8 s, just short of the 10 s limit; the 4 frames below bring the
    // total to 10.2 s. The 0.2 s on either side keeps the result clear of rounding in the summed
    // times.
    for (int frame = 0; frame < 98; ++frame) {
        Step(1, 0.1);
        TarnPrivacyManager::CheckTimeLimit();
    }
    EXPECT_TRUE(finals.empty()) << "left before the limit";
    for (int frame = 0; frame < 4; ++frame) {
        Step(1, 0.1);
        TarnPrivacyManager::CheckTimeLimit();
        TarnPrivacyManager::CheckTimeLimit();  // twice in a frame changes nothing
    }
    // The final status is "Authorized" even though the service gave no answer; consent is told
    // separately by IsConsentGiven, which stays false.
    EXPECT_THAT(finals, ElementsAre("Authorized"));
    EXPECT_FALSE(TarnPrivacyManager::IsConsentGiven());
    EXPECT_FALSE(TarnPrivacyManager::IsRunning());
    EXPECT_THAT(log.Errors(),
                ElementsAre("The consent service did not answer within 10 s; going on without "
                            "consent"));
}

TEST_F(TarnPrivacyManagerTest, AReplyAfterTheLimitIsIgnored) {
    Restart({"consent=not_required", "consent_delay=12"});
    Request();
    // 130 frames of 0.1 s make 13 s: the limit ends the flow at about 10 s, the reply is due at
    // about 12 s, and the rest would show a second final callback.
    for (int frame = 0; frame < 130; ++frame) {
        Step(1, 0.1);
        TarnPrivacyManager::CheckTimeLimit();
    }
    EXPECT_THAT(finals, ElementsAre("Authorized"));
    EXPECT_FALSE(TarnPrivacyManager::IsConsentGiven());
    EXPECT_TRUE(log.Contains("A consent reply came after its flow had ended; ignored"));
    EXPECT_FALSE(log.Contains("OnConsentInfoUpdated"));
}

// The desktop's own form waits for the player as long as they take.
TEST_F(TarnPrivacyManagerTest, ThePlayerReadingTheFormIsNotTheServiceBeingLate) {
    engine::Platform desktop(
        engine::DeviceInfo(),
        std::make_unique<engine::HeadlessAdMediation>(
            engine::HeadlessAdMediation::Outcome::Complete, 0),
        std::make_unique<engine::DesktopConsentService>(true),
        std::make_unique<engine::HeadlessGamesService>(engine::HeadlessGamesService::Script{}),
        std::make_unique<engine::AlertDialog>());
    engine::Platform::Install(&desktop);
    // Drives the substitute platform by real time at each frame start. The listener holds a
    // reference to the local desktop, so no frame may run once the test body has returned.
    engine().AddFrameStartListener(
        [&desktop, this] { desktop.Pump(engine().clock().realtimeSinceStartup()); });
    Request();
    // 600 frames of 0.1 s make 60 s, six times the limit, with the check made after every frame.
    for (int frame = 0; frame < 600; ++frame) {
        Step(1, 0.1);
        TarnPrivacyManager::CheckTimeLimit();
    }
    ASSERT_TRUE(desktop.consent().isFormShowing());
    EXPECT_TRUE(finals.empty());
    desktop.consent().AnswerForm(true);
    Step(1, 0.1);
    EXPECT_THAT(finals, ElementsAre("Authorized"));
    EXPECT_TRUE(TarnPrivacyManager::IsConsentGiven());
    EXPECT_TRUE(log.Errors().empty());
    // desktop dies with this scope while the runtime lives until the fixture's destructor, so the
    // runtime's own platform goes back in first.
    engine::Platform::Install(&runtime->platform());
}

TEST_F(TarnPrivacyManagerTest, ARequestWhileAFlowRunsJoinsIt) {
    Restart({"consent=required_then_denied", "consent_delay=0.5"});
    Request();
    Step(2, 0.25);
    Request();
    StepSeconds(2);
    // Both callers get the final status, while the single info update in the log shows one flow
    // served them.
    EXPECT_THAT(finals, ElementsAre("Authorized", "Authorized"));
    EXPECT_EQ(log.Count("OnConsentInfoUpdated: "), 1);
    EXPECT_FALSE(TarnPrivacyManager::IsConsentGiven());
}

TEST_F(TarnPrivacyManagerTest, TheDeviceValuesReadZeroAndEmptyUntilTheServiceWritesThem) {
    Restart({"consent=required_then_obtained"});
    EXPECT_EQ(TarnPrivacyManager::IS_GDPR_APPLICABLE(), 0);
    EXPECT_EQ(TarnPrivacyManager::GDPR_STRING(), "");
    Request();
    // No frame is stepped after Request: with no consent_delay set, the values are already written
    // when the call returns.
    EXPECT_EQ(TarnPrivacyManager::IS_GDPR_APPLICABLE(), 1);
    EXPECT_EQ(TarnPrivacyManager::GDPR_STRING(), engine::ConsentService::kAcceptedRecord);
    // Kept in the store: a new run reads them back.
    Restart({"consent=required_then_obtained"});
    EXPECT_EQ(TarnPrivacyManager::IS_GDPR_APPLICABLE(), 1);
    EXPECT_EQ(TarnPrivacyManager::GDPR_STRING(), engine::ConsentService::kAcceptedRecord);
}

}  // namespace
