// The level-complete button: the next scene of the build, the same scene again, and the last
// scene, from which there is nowhere further to go.

#include "tests/game/level/LevelFixture.h"

#include "game/level/LevelCompleteController.h"
#include "game/level/PauseController.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"

#include <gmock/gmock.h>

using namespace Skylark;

namespace {

// Presses a level-complete button and checks which scene is active in the following frame. The
// button's onClick names the controller's method in the scene data, so a press also tests that
// binding. An object created after loading serves as a marker: it vanishes when a scene is loaded
// again, which tells a reload from no load at all.
class LevelCompleteControllerTest : public testing_support::LevelFixture {
protected:
    // A level with the button; its onClick calls the controller by name.
    void StartWithButton(const std::string& scene, bool restartCurrentScene) {
        engine::Json controller = {{"type", "LevelCompleteController"},
                                   {"restartCurrentScene", restartCurrentScene}};
        // The target is the id of the object carrying both components, so the button calls the
        // controller beside it. The id must match the one passed to Object below.
        engine::Json button = {{"type", "Button"},
                               {"onClick",
                                {{{"target", 90},
                                  {"component", "LevelCompleteController"},
                                  {"method", "HandleLevelComplete"}}}}};
        TutorialSeen();
        WriteLevel(scene, {{0}},
                   engine::Json::array({Object(90, "NextButton", {controller, button})}));
        LoadLevel(scene);
        // Gone once the scene is loaded again.
        Create("Left Behind");
    }
    void Press() { Named("NextButton")->GetComponent<engine::Button>()->onClick.Invoke(); }
    std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }
};

TEST_F(LevelCompleteControllerTest, LoadsTheNextSceneOfTheBuild) {
    StartWithButton("Level1", false);
    Press();
    // The request alone does not change the scene, so the active scene is checked both before and
    // after a step.
    EXPECT_EQ(ActiveScene(), "Level1");  // carried out in the next frame
    Step(1);
    EXPECT_EQ(ActiveScene(), "Level2");
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 3);
}

TEST_F(LevelCompleteControllerTest, ReloadsTheSameSceneWhenAskedTo) {
    // Level2 is the last scene of the build, which matters for going on but not for a reload:
    // neither scene may log an error.
    for (const char* scene : {"Level1", "Level2"}) {
        StartWithButton(scene, true);
        Press();
        Step(1);
        EXPECT_EQ(ActiveScene(), scene);
        // The scene's name is the same before and after, so only the missing marker proves that it
        // was really loaded again.
        EXPECT_EQ(Named("Left Behind"), nullptr) << scene;
        EXPECT_TRUE(log.Errors().empty()) << scene;
    }
}

TEST_F(LevelCompleteControllerTest, TheLastSceneLoadsNothingPausesAndLogsTheError) {
    StartWithButton("Level2", false);
    Press();
    // With no scene to go on to, the controller falls back on the pause: time stops and the pause
    // panel opens.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Active("PausePanel"));
    EXPECT_FALSE(engine().scenes().HasPendingLoad());
    Step(2);
    EXPECT_EQ(ActiveScene(), "Level2");
    EXPECT_NE(Named("Left Behind"), nullptr);
    EXPECT_THAT(log.Errors(),
                testing::ElementsAre("SKYLARK: Trying to load next scene from the last scene."));
}

TEST_F(LevelCompleteControllerTest, TheLastSceneWithoutAPauseControllerOnlyLogsTheError) {
    StartWithButton("Level2", false);
    // The step lets the removal take effect before the press, so the controller finds no pause to
    // fall back on. Time then keeps running, and the error is logged once.
    engine::Destroy(engine::FindObjectOfType<PauseController>());
    Step(1);
    Press();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(log.Count("SKYLARK: Trying to load next scene from the last scene."), 1);
}

}  // namespace
