// The startup timeline on a small scene: the logo's states, the text and the loading
// animation at their times, game time frozen while the consent flow runs (also when the service
// answers inside the call), the next scene after it, and the intro left out on request.

#include "tests/support/GameTest.h"

#include "game/services/TarnLoadingManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <gmock/gmock.h>

using engine::GameObject;

namespace {

class TarnLoadingManagerTest : public testing_support::GameTest {
protected:
    TarnLoadingManagerTest() {
        WriteFile("startup/build.json", R"({"scenes": ["Start", "Next"]})");
        WriteFile("startup/scenes/Start.json", R"({"objects": [
            {"id": 1, "name": "Logo", "components": [{"type": "Animator",
                "states": [{"name": "Hidden"}, {"name": "Panel Open"}, {"name": "Panel Close"}]}]},
            {"id": 2, "name": "Text", "active": false},
            {"id": 3, "name": "Loading", "active": false},
            {"id": 4, "name": "Loader", "components": [{"type": "TarnLoadingManager",
                "logoAnimator": 1, "textObject": 2, "loadingAnim": 3}]}]})");
        WriteFile("startup/scenes/Next.json", R"({"objects": [{"name": "Arrived"}]})");
    }

    // A new run with these platform settings, in the startup scene.
    void Launch(std::vector<std::string> platform, bool skipIntro = false) {
        Restart(std::move(platform));
        engine().scenes().SetContent(TempDir() / "startup");
        engine().scenes().LoadNow("Start");
        if (skipIntro) SetField(*Loader(), "skipIntro", true);
    }

    TarnLoadingManager* Loader() {
        GameObject* loader = GameObject::Find("Loader");
        return loader ? loader->GetComponent<TarnLoadingManager>() : nullptr;
    }
    std::string LogoState() {
        return GameObject::Find("Logo")->GetComponent<engine::Animator>()->currentStateName();
    }
    static bool Active(const char* name) {
        GameObject* object = GameObject::Find(name);
        return object && object->activeInHierarchy();
    }
    // The real time of the first line holding `text`; -1 when there is none.
    double RealTimeOf(const std::string& text) const {
        for (const auto& entry : log.entries)
            if (entry.text.find(text) != std::string::npos) return entry.realTime;
        return -1;
    }
};

struct TimelineCase {
    double gameTime;
    const char* logo;
    bool text;
    bool loading;
};

TEST_F(TarnLoadingManagerTest, TheLogoTextAndLoadingAnimationComeAtTheirTimes) {
    Launch({"consent=not_required", "consent_delay=2"});
    const TimelineCase cases[] = {{0.05, "Panel Open", false, false},
                                  {0.48, "Panel Open", false, false},
                                  {0.52, "Panel Open", true, false},
                                  {2.78, "Panel Open", true, false},
                                  {2.82, "Panel Close", true, false},
                                  {2.98, "Panel Close", true, false},
                                  // Frozen from here on: the flow has started.
                                  {3.01, "Panel Close", true, true}};
    for (const TimelineCase& c : cases) {
        StepUntilGameTime(c.gameTime);
        EXPECT_EQ(LogoState(), c.logo) << c.gameTime;
        EXPECT_EQ(Active("Text"), c.text) << c.gameTime;
        EXPECT_EQ(Active("Loading"), c.loading) << c.gameTime;
    }
    EXPECT_NEAR(RealTimeOf("CheckForGDPR"), 3.0, 0.02);
}

// Game time stands still from the start of the flow until its final callback; the next scene
// loads 0.1 s of game time after that.
TEST_F(TarnLoadingManagerTest, GameTimeStandsStillWhileTheServiceTakesItsTime) {
    Launch({"consent=not_required", "consent_delay=2"});
    StepUntilGameTime(3.01);
    double frozenAt = engine().clock().time();
    StepSeconds(1.9);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_DOUBLE_EQ(engine().clock().time(), frozenAt);
    EXPECT_FALSE(log.Contains("Initialize consentStatus: "));
    StepSeconds(0.5);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(Active("Arrived"));
    double answered = RealTimeOf("Initialize consentStatus: Authorized");
    EXPECT_NEAR(answered, 3.0 + 2.0, 0.02);
    EXPECT_NEAR(RealTimeOf("Scene loaded: Next") - answered, 0.1, 0.035);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(TarnLoadingManagerTest, AServiceThatAnswersInsideTheCallLeavesTimeRunning) {
    Launch({"consent=required_then_obtained"});
    StepUntilGameTime(3.01);
    EXPECT_TRUE(log.Contains("Initialize consentStatus: Authorized"));
    EXPECT_EQ(engine::Time::timeScale(), 1);
    StepSeconds(0.2);
    EXPECT_TRUE(Active("Arrived"));
    EXPECT_NEAR(RealTimeOf("Scene loaded: Next"), 3.1, 0.035);
}

TEST_F(TarnLoadingManagerTest, WithoutTheIntroTheFlowRunsAtOnce) {
    Launch({"consent=not_required", "consent_delay=0.3"}, true);
    StepSeconds(0.2);
    EXPECT_EQ(LogoState(), "Hidden");
    EXPECT_TRUE(Active("Loading"));
    EXPECT_EQ(engine::Time::timeScale(), 0);
    StepSeconds(0.3);
    EXPECT_TRUE(Active("Arrived"));
    EXPECT_FALSE(log.Contains("Panel"));
    EXPECT_TRUE(runtime->platform().ads().hasUserConsent());
    EXPECT_LT(RealTimeOf("Scene loaded: Next"), 0.5);
}

TEST_F(TarnLoadingManagerTest, AServiceThatNeverAnswersLetsTheGameGoOnAfterTenSeconds) {
    Launch({"consent=never"});
    StepSeconds(12.9);
    EXPECT_FALSE(Active("Arrived"));
    StepSeconds(0.4);
    EXPECT_TRUE(Active("Arrived"));
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(runtime->platform().ads().IsConsentKnown());
    EXPECT_FALSE(runtime->platform().ads().hasUserConsent());
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
