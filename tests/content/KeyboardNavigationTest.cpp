// The test level's screens driven by the keyboard alone and by a controller alone: the focus
// lands on what the screen in front offers, Enter or A presses it, Escape or B goes back.

#include "tests/content/FlowFixture.h"

#include "game/level/StartLevelController.h"

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

using namespace testing_support;

namespace {

class KeyboardNavigationTest : public FlowFixture {
protected:
    KeyboardNavigationTest() { LoadLevel(); }

    void Press(const char* key) {
        runtime->input().KeyDown(key);
        Step();
        runtime->input().KeyUp(key);
        Step();
    }
    // The path of the focused control below its screen's root, or "" when the focus is hidden.
    std::string Focused() const {
        engine::EventSystem* events = engine::EventSystem::current();
        engine::Selectable* focused = events->focusVisible() ? events->selected() : nullptr;
        if (!focused) return "";
        std::string path;
        for (engine::Transform* at = &focused->transform(); at; at = at->parent())
            path = path.empty() ? at->gameObject().name() : at->gameObject().name() + "/" + path;
        return path;
    }
    bool RingShownOn(const std::string& path) const {
        engine::GameObject* control = At(path);
        engine::Transform* ring = control ? control->transform().Find("Focus Frame") : nullptr;
        return ring && ring->gameObject().activeInHierarchy();
    }
    // Play pressed from the keyboard (the first Enter shows the focus on Play), and the
    // level under way.
    void PlayByKeyboard() {
        StepSeconds(6.5);
        Press("return");
        Press("return");
        StepSeconds(2);
        ASSERT_TRUE(levelStarted());
    }
    float timeScale() { return engine().clock().timeScale(); }
    bool levelStarted() {
        return engine::FindObjectOfType<Skylark::StartLevelController>()->levelStarted();
    }
};

TEST_F(KeyboardNavigationTest, TheStartMenuPlaysAndOpensTheControlsFromTheKeyboard) {
    StepSeconds(6.5);  // the start menu has faded in
    Press("down");
    EXPECT_EQ(Focused(), "StartMenu/MainMenu/Play");
    EXPECT_TRUE(RingShownOn("StartMenu/MainMenu/Play"));
    Press("down");
    EXPECT_EQ(Focused(), "StartMenu/MainMenu/Controls/Button");
    Press("return");
    ASSERT_TRUE(Shown("ControlsPanel/Panel"));
    EXPECT_EQ(timeScale(), 0.0f);
    // The panel in front takes the focus; Escape is its Done.
    EXPECT_TRUE(Focused().starts_with("ControlsPanel/Panel/Card/")) << Focused();
    Press("escape");
    EXPECT_FALSE(Shown("ControlsPanel/Panel"));
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(Focused(), "StartMenu/MainMenu/Play");
    Press("return");
    StepSeconds(4);
    EXPECT_TRUE(levelStarted());
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(KeyboardNavigationTest, ThePausePanelGoesOnFromTheKeyboard) {
    PlayByKeyboard();
    Press("escape");
    ASSERT_TRUE(Shown("PausePanel/Panel"));
    // The keys have been in use since Play: the focus lands on the panel at once.
    EXPECT_EQ(Focused(), "PausePanel/Panel/Card/Resume");
    Press("down");
    EXPECT_EQ(Focused(), "PausePanel/Panel/Card/Restart");
    Press("up");
    Press("return");
    EXPECT_FALSE(Shown("PausePanel/Panel"));
    EXPECT_EQ(timeScale(), 1.0f);
    // In flight the arrows steer: nothing there takes the focus, so no ring shows.
    runtime->input().KeyDown("up");
    StepSeconds(1);
    runtime->input().KeyUp("up");
    Step();
    EXPECT_EQ(Focused(), "");
    EXPECT_FALSE(RingShownOn("HUD/Pause"));
    // Escape pauses and, on the pause panel, resumes.
    Press("escape");
    EXPECT_TRUE(Shown("PausePanel/Panel"));
    Press("escape");
    EXPECT_FALSE(Shown("PausePanel/Panel"));
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(KeyboardNavigationTest, ThePausePanelsControlsAndBackByControllerAlone) {
    StepSeconds(6.5);
    Press("pad_a");
    Press("pad_a");
    StepSeconds(2);
    ASSERT_TRUE(levelStarted());
    Press("pad_start");
    ASSERT_TRUE(Shown("PausePanel/Panel"));
    EXPECT_EQ(Focused(), "PausePanel/Panel/Card/Resume");
    Press("pad_down");
    Press("pad_down");
    EXPECT_EQ(Focused(), "PausePanel/Panel/Card/Controls");
    Press("pad_a");
    StepSeconds(0.5);
    ASSERT_TRUE(Shown("ControlsPanel/Panel"));
    EXPECT_TRUE(Focused().starts_with("ControlsPanel/Panel/Card/")) << Focused();
    // B goes back to the pause panel; the level stays paused.
    Press("pad_b");
    StepSeconds(0.5);
    EXPECT_TRUE(Shown("PausePanel/Panel"));
    EXPECT_FALSE(Shown("ControlsPanel/Panel"));
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(Focused().starts_with("PausePanel/Panel/Card/")) << Focused();
    // And from the pause panel, B resumes.
    Press("pad_b");
    EXPECT_FALSE(Shown("PausePanel/Panel"));
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(KeyboardNavigationTest, EscapeOnTheControlsPanelGoesBackWithoutResumingTheLevel) {
    PlayByKeyboard();
    Press("escape");
    Tap("PausePanel/Panel/Card/Controls");
    StepSeconds(0.5);
    ASSERT_TRUE(Shown("ControlsPanel/Panel"));
    Press("escape");
    StepSeconds(0.5);
    EXPECT_TRUE(Shown("PausePanel/Panel"));
    EXPECT_EQ(timeScale(), 0.0f);
}

}  // namespace
