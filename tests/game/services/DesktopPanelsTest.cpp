// The desktop's own screens for the outside services, on the desktop services: the consent
// form comes up with the service's form and its buttons answer it, and the rewarded video says
// whether the consent lets the network personalise it.

#include "app/BuildPaths.h"
#include "tests/support/GameTest.h"

#include "game/services/ConsentFormPanel.h"
#include "game/services/RewardedVideoPanel.h"

#include "engine/core/GameObject.h"
#include "engine/platform/backend/DesktopAdMediation.h"
#include "engine/platform/backend/DesktopConsentService.h"
#include "engine/platform/backend/HeadlessGamesService.h"
#include "engine/ui/Text.h"

using engine::GameObject;

namespace {

// Runs the panels against a second platform, `desktop`, which is installed over the one the test
// runtime made. A frame listener pumps it with real time, so its services deliver their answers
// while the test steps frames. Tests then call the panels' methods as the buttons would and read
// the result from the panels and from the services.
class DesktopPanelsTest : public testing_support::GameTest {
protected:
    // The real content, for the interface's translations.
    DesktopPanelsTest()
        : GameTest({}, app::build::ContentDir()),
          desktop(engine::DeviceInfo(), std::make_unique<engine::DesktopAdMediation>(5),
                  std::make_unique<engine::DesktopConsentService>(true),
                  std::make_unique<engine::HeadlessGamesService>(
                      engine::HeadlessGamesService::Script{}),
                  std::make_unique<engine::AlertDialog>()) {
        engine::Platform::Install(&desktop);
        engine().AddFrameStartListener(
            [this] { desktop.Pump(engine().clock().realtimeSinceStartup()); });
        desktop.ads().Initialize();
    }
    // Puts the runtime's own platform back before `desktop` goes: members are destroyed after this
    // body and the base fixture after them, so the base would otherwise tear down with a destroyed
    // platform installed.
    ~DesktopPanelsTest() override { engine::Platform::Install(&runtime->platform()); }

    // A form of the desktop service on the screen, as the consent flow puts it up.
    void ShowForm() {
        // Each stage starts in the callback of the one before: update the consent info, load the
        // form, show it. The three frames leave the pumped service time to get through them.
        // `answered` turns true only when the form closes without an error.
        desktop.consent().RequestConsentInfoUpdate({}, [this](const auto&) {
            desktop.consent().LoadConsentForm([this](auto form, const auto&) {
                desktop.consent().ShowForm(form, [this](const auto& error) { answered = !error; });
            });
        });
        Step(3);
    }

    engine::Platform desktop;
    bool answered = false;
};

TEST_F(DesktopPanelsTest, TheConsentCardComesUpWithTheFormAndItsButtonsAnswerIt) {
    GameObject* card = Create("Card");
    GameObject* details = Create("Details");
    GameObject* more = Create("More");
    auto* panel = Create("Overlays")->AddComponent<ConsentFormPanel>();
    panel->panel = card;
    panel->details = details;
    panel->moreText = more->AddComponent<engine::Text>();
    Step();
    // A frame has run with no form waiting, so the panel must have hidden the card by itself.
    EXPECT_FALSE(card->activeSelf());

    ShowForm();
    ASSERT_TRUE(card->activeSelf());
    EXPECT_FALSE(details->activeSelf()) << "the form starts short";
    EXPECT_EQ(panel->moreText->text, "More about your choice");
    panel->ToggleMore();
    EXPECT_TRUE(details->activeSelf());
    EXPECT_EQ(panel->moreText->text, "Less");

    panel->Reject();
    Step(2);
    // A refusal is an answer too: the flag tells that the form closed without an error, and the
    // consent itself is checked separately below.
    EXPECT_TRUE(answered);
    EXPECT_FALSE(card->activeSelf());
    EXPECT_FALSE(desktop.consent().personalisedAdsAllowed());
    panel->Accept();  // no form any more: nothing changes
    EXPECT_FALSE(desktop.consent().personalisedAdsAllowed());
}

struct VideoCase {
    bool consent;
    engine::SystemLanguage language;
    const char* line;  // the card's consent line
};

TEST_F(DesktopPanelsTest, TheVideoSaysWhetherItIsPersonalised) {
    GameObject* video = Create("Video");
    auto* panel = Create("Overlays")->AddComponent<RewardedVideoPanel>();
    panel->panel = video;
    panel->consentText = Create("Consent")->AddComponent<engine::Text>();
    // The third case repeats the first one's refusal in another language, so a line fixed in
    // English would fail there.
    const VideoCase cases[] = {
        {false, engine::SystemLanguage::English, "Not personalised"},
        {true, engine::SystemLanguage::English, "Personalised for you, with your consent"},
        {false, engine::SystemLanguage::Japanese, "パーソナライズされていません"},
    };
    for (const VideoCase& c : cases) {
        // Language and consent are set before the video is shown, so that the card comes up with
        // both already in place.
        desktop.device().ChooseLanguage(c.language);
        desktop.ads().SetUserConsent(c.consent);
        desktop.ads().ShowRewardedVideo(engine::AdNetwork::AdMob, nullptr);
        Step();
        ASSERT_TRUE(video->activeSelf());
        EXPECT_EQ(panel->consentText->text, c.line);
        EXPECT_TRUE(log.Contains(c.consent ? "Rewarded video (AdMob) personalised"
                                           : "Rewarded video (AdMob) not personalised"));
        // Closes the card and leaves it two frames, so that the next case opens a new video and
        // not one over the last.
        panel->Close();
        Step(2);
    }
}

}  // namespace
