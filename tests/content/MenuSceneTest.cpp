// The menu placeholder: its buttons lead to the three levels through a white fade, the
// leaderboard opens over it, and the menu music plays.

#include "tests/content/FlowFixture.h"

#include "game/core/MainManager.h"
#include "game/presentation/SceneTransition.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

using namespace testing_support;

namespace {

class MenuSceneTest : public FlowFixture {
protected:
    MenuSceneTest() { LoadLevel("Menu"); }
};

TEST_F(MenuSceneTest, EachLevelButtonLeavesThroughAWhiteFade) {
    StepSeconds(0.5);
    for (int level = 1; level <= 3; ++level) {
        std::string name = "Level" + std::to_string(level);
        engine::GameObject* button = At("MenuCanvas/" + name);
        ASSERT_NE(button, nullptr) << name;
        auto* transition = button->GetComponent<SceneTransition>();
        ASSERT_NE(transition, nullptr) << name;
        EXPECT_EQ(transition->scene, name);
        EXPECT_EQ(transition->color, engine::Color(1, 1, 1, 1));
    }
    Tap("MenuCanvas/Level2");
    EXPECT_NE(engine::GameObject::Find("Screen Fade"), nullptr);
}

TEST_F(MenuSceneTest, TheLeaderboardButtonAsksForTheSignInFirst) {
    StepSeconds(0.5);
    Tap("MenuCanvas/Leaderboard");
    EXPECT_TRUE(LoggedInOrder({"ShowLeaderboard", "Not Logged In !"}));
    EXPECT_FALSE(Shown("DesktopOverlays/Leaderboard"));
}

TEST_F(MenuSceneTest, TheLeaderboardButtonOpensTheLeaderboard) {
    MainManager::Instance();  // the hub of a run that began at the start-up scene signs in
    StepSeconds(0.5);
    Tap("MenuCanvas/Leaderboard");
    Step();
    EXPECT_TRUE(log.Contains("ShowLeaderboard"));
    EXPECT_TRUE(Shown("DesktopOverlays/Leaderboard"));
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(MenuSceneTest, TheMenuMusicPlays) {
    StepSeconds(0.5);
    engine::GameObject* music = At("MenuAudio/Music/MenuMusic");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->GetComponent<engine::AudioSource>()->isPlaying());
}

}  // namespace
