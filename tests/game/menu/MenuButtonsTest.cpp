// The menu's plain buttons: one loads a scene by name, one quits.

#include "tests/game/menu/MenuFixture.h"

#include "game/menu/ExitButton.h"
#include "game/menu/LoadSceneButton.h"

#include "engine/core/SceneManager.h"

using namespace testing_support;

namespace {

class MenuButtonsTest : public MenuFixture {};

TEST_F(MenuButtonsTest, LoadSceneButtonLoadsItsScene) {
    OpenGarage();
    auto* button = Named("Start")->AddComponent<LoadSceneButton>();
    button->sceneName = "Level1";
    button->OnClick();
    Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Level1");
}

// A button to a scene this build does not have is hidden, and pressing it anyway does nothing.
TEST_F(MenuButtonsTest, AButtonToASceneTheBuildLacksIsHidden) {
    OpenGarage();
    engine::GameObject* object = Named("Start");
    auto* button = object->AddComponent<LoadSceneButton>();
    button->sceneName = "Office";
    Step();
    EXPECT_FALSE(object->activeSelf());
    EXPECT_TRUE(log.Contains("this build has no scene \"Office\""));
    button->OnClick();
    Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Garage");
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(MenuButtonsTest, ExitButtonQuits) {
    OpenGarage();
    EXPECT_FALSE(engine().quitRequested());
    Named("Start")->AddComponent<ExitButton>()->Activate();
    EXPECT_TRUE(engine().quitRequested());
}

}  // namespace
