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
    // The name must be in the fixture's build list; the active scene is checked only after a frame
    // has run.
    button->sceneName = "Level1";
    button->OnClick();
    Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Level1");
}

TEST_F(MenuButtonsTest, ExitButtonQuits) {
    OpenGarage();
    EXPECT_FALSE(engine().quitRequested());
    // No frame runs between the click and the check, so the request has to be made within Activate
    // itself.
    Named("Start")->AddComponent<ExitButton>()->Activate();
    EXPECT_TRUE(engine().quitRequested());
}

}  // namespace
