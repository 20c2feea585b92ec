// Key buttons: a key or a named virtual button that went down clicks the on-screen button once,
// the first of them that went down being enough, and nothing while the button is not
// interactable.

#include "tests/support/GameTest.h"

#include "game/aircraft/KeyButton.h"

#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

using engine::KeyCode;
using Skylark::KeyButton;

namespace {

class KeyButtonTest : public testing_support::GameTest {
protected:
    KeyButtonTest() {
        holder = Create("Canvas");
        engine::GameObject* object = Create("Brake Button");
        object->SetParent(holder);
        button = object->AddComponent<engine::Button>();
        button->onClick.AddListener([this] { ++clicks; });
        keyButton = object->AddComponent<KeyButton>();
        keyButton->axis = {"Fire", "Brakes"};
        keyButton->keys = {KeyCode::Space, KeyCode::LeftShift};
        Step();
    }

    // One frame with the key down, then one with it up.
    void Tap(KeyCode key) {
        runtime->input().KeyDown(key);
        Step();
        runtime->input().KeyUp(key);
        Step();
    }

    engine::GameObject* holder;
    engine::Button* button;
    KeyButton* keyButton;
    int clicks = 0;
};

TEST_F(KeyButtonTest, FindsTheButtonOnItsObject) {
    EXPECT_EQ(keyButton->button(), button);
}

TEST_F(KeyButtonTest, EachListedKeyClicksOncePerPress) {
    Tap(KeyCode::Space);
    EXPECT_EQ(clicks, 1);
    Tap(KeyCode::LeftShift);
    EXPECT_EQ(clicks, 2);
    Tap(KeyCode::Return);
    EXPECT_EQ(clicks, 2);

    runtime->input().KeyDown(KeyCode::Space);
    Step(10);  // held
    runtime->input().KeyUp(KeyCode::Space);
    Step();
    EXPECT_EQ(clicks, 3);
}

TEST_F(KeyButtonTest, ANamedVirtualButtonClicksToo) {
    runtime->input().PressVirtualButton("Brakes");
    Step();
    EXPECT_EQ(clicks, 1);
    Step(5);
    runtime->input().ReleaseVirtualButton("Brakes");
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(KeyButtonTest, SeveralAtOnceStillClickOnce) {
    runtime->input().PressVirtualButton("Fire");
    runtime->input().PressVirtualButton("Brakes");
    runtime->input().KeyDown(KeyCode::Space);
    runtime->input().KeyDown(KeyCode::LeftShift);
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(KeyButtonTest, ANonInteractableButtonIgnoresItsKeys) {
    button->interactable = false;
    Tap(KeyCode::Space);
    runtime->input().PressVirtualButton("Fire");
    Step();
    EXPECT_EQ(clicks, 0);
    button->interactable = true;
    Tap(KeyCode::Space);
    EXPECT_EQ(clicks, 1);
}

// Only the button's own flag counts, as with the key shortcuts of a panel faded by its group.
TEST_F(KeyButtonTest, AGroupAboveTheButtonDoesNotStopItsKeys) {
    holder->AddComponent<engine::CanvasGroup>()->interactable = false;
    Tap(KeyCode::Space);
    EXPECT_EQ(clicks, 1);
}

TEST_F(KeyButtonTest, NoKeysAndNoNamesNeverClick) {
    keyButton->axis.clear();
    keyButton->keys.clear();
    Tap(KeyCode::Space);
    runtime->input().PressVirtualButton("Brakes");
    Step();
    EXPECT_EQ(clicks, 0);
}

}  // namespace
