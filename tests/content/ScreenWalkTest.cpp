// The test level's later screens walked by the keyboard alone and by a controller alone: the fail
// menu, the end popup, the leaderboard over it, the options from the pause panel and the
// controls page, each answering the keys of the one device.

#include "tests/content/FlowFixture.h"

#include "game/options/ControlBindings.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/backend/DesktopAdMediation.h"
#include "engine/platform/backend/DesktopConsentService.h"
#include "engine/platform/backend/HeadlessGamesService.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

#include <cmath>

using namespace testing_support;

namespace {

struct Device {
    const char* name;
    const char* submit;
    const char* back;
    const char* up;
    const char* down;
    const char* left;
    const char* right;
    const char* pause;
};

void PrintTo(const Device& value, std::ostream* out) {
    *out << value.name;
}

class ScreenWalkTest : public FlowFixture, public ::testing::WithParamInterface<Device> {
protected:
    ScreenWalkTest() : FlowFixture({"language=English", "ad=complete"}) { LoadLevel(); }

    void Press(const char* key) {
        runtime->input().KeyDown(key);
        Step();
        runtime->input().KeyUp(key);
        Step();
    }
    std::string Focused() const {
        engine::EventSystem* events = engine::EventSystem::current();
        engine::Selectable* focused = events->focusVisible() ? events->selected() : nullptr;
        if (!focused) return "";
        std::string path;
        for (engine::Transform* at = &focused->transform(); at; at = at->parent())
            path = path.empty() ? at->gameObject().name() : at->gameObject().name() + "/" + path;
        return path;
    }
    // Moves the focus toward `path` the way a player would, one press at a time toward where it
    // is on the screen; false when it never gets there.
    bool FocusOn(const std::string& path) {
        const Device& keys = GetParam();
        engine::GameObject* target = At(path);
        if (!target) return false;
        for (int i = 0; i < 24 && Focused() != path; ++i) {
            engine::Selectable* focused = engine::EventSystem::current()->selected();
            if (Focused().empty() || !focused) {
                Press(keys.down);  // shows the focus
                continue;
            }
            engine::Vector2 from =
                engine::RectTransform::ScreenRectOf(focused->gameObject()).center();
            engine::Vector2 to = engine::RectTransform::ScreenRectOf(*target).center();
            engine::Vector2 way = to - from;
            // Along the rows first, then across: lists read down, buttons of a row side by side.
            if (std::abs(way.y) > 4)
                Press(way.y < 0 ? keys.down : keys.up);
            else
                Press(way.x < 0 ? keys.left : keys.right);
        }
        return Focused() == path;
    }
};

TEST_P(ScreenWalkTest, TheFailMenuTheEndPopupAndTheLeaderboard) {
    const Device& keys = GetParam();
    StepSeconds(26.5);  // three crashes into the barrier and the fail fade
    ASSERT_TRUE(Shown("FailMenu/Menu"));
    Press(keys.down);  // the first press shows the focus on the menu in front
    EXPECT_TRUE(Focused().starts_with("FailMenu/Menu/Card/")) << Focused();
    ASSERT_TRUE(FocusOn("FailMenu/Menu/Card/GiveUp")) << Focused();
    Press(keys.submit);
    StepSeconds(1);
    ASSERT_TRUE(Shown("EndPopup/Popup/Card/FailedButtons"));
    ASSERT_TRUE(FocusOn("EndPopup/Popup/Card/Leaderboard")) << Focused();
    Press(keys.submit);
    Step();
    ASSERT_TRUE(Shown("DesktopOverlays/Leaderboard"));
    EXPECT_EQ(Focused(), "DesktopOverlays/Leaderboard/Card/Close");
    Press(keys.back);
    Step();
    EXPECT_FALSE(Shown("DesktopOverlays/Leaderboard"));
    EXPECT_TRUE(Focused().starts_with("EndPopup/Popup/Card/")) << Focused();
    ASSERT_TRUE(FocusOn("EndPopup/Popup/Card/FailedButtons/Retry")) << Focused();
    Press(keys.submit);
    EXPECT_TRUE(log.Contains("Restart"));
    StepSeconds(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "TestLevel");
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_P(ScreenWalkTest, TheOptionsAndTheControlsPageFromThePausePanel) {
    const Device& keys = GetParam();
    StepSeconds(6.5);
    Press(keys.submit);  // shows the focus on Play
    Press(keys.submit);
    StepSeconds(2);
    Press(keys.pause);
    ASSERT_TRUE(Shown("PausePanel/Panel"));
    ASSERT_TRUE(FocusOn("PausePanel/Panel/Card/Options")) << Focused();
    Press(keys.submit);
    StepSeconds(0.5);
    const std::string card = "DesktopOverlays/OptionsPanel/Panel/Card/";
    ASSERT_TRUE(Shown(card + "Graphics"));
    ASSERT_TRUE(FocusOn(card + "GraphicsTab")) << Focused();
    for (int i = 0; i < 3; ++i)
        Press(keys.right);
    EXPECT_EQ(Focused(), card + "ControlsTab");
    Press(keys.submit);
    ASSERT_TRUE(Shown(card + "Controls/Row 1"));
    // Down from the tabs reaches the bindings: the first action's input of this device listens
    // for the device's next press, and binds it.
    bool keyboard = std::string(keys.name) == "Keyboard";
    const std::string slot = card + (keyboard ? "Controls/Row 1/Key1" : "Controls/Row 1/Pad1");
    ASSERT_TRUE(FocusOn(slot)) << Focused();
    Press(keys.submit);
    Press(keyboard ? "j" : "pad_y");
    int rollLeft = Skylark::ControlBindings::Find(Skylark::Vehicle::Aircraft, "RollLeft");
    EXPECT_EQ(Skylark::ControlBindings::Get(
                  rollLeft,
                  keyboard ? Skylark::InputDevice::Keyboard : Skylark::InputDevice::Controller, 0),
              Skylark::ControlInput::Key(keyboard ? engine::KeyCode::J : engine::KeyCode::PadY));
    EXPECT_EQ(Focused(), slot) << "the focus stays where it was";
    // Back closes the options and leaves the level paused on its panel.
    Press(keys.back);
    StepSeconds(0.5);
    EXPECT_FALSE(Shown("DesktopOverlays/OptionsPanel/Panel"));
    EXPECT_TRUE(Shown("PausePanel/Panel"));
    EXPECT_TRUE(Focused().starts_with("PausePanel/Panel/Card/")) << Focused();
    EXPECT_EQ(engine().clock().timeScale(), 0.0f);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// The desktop's rewarded video, which only the desktop's advertisement layer plays: its Close
// takes the focus, and Back or a press of it gives the reward up.
class VideoWalkTest : public ScreenWalkTest {
protected:
    VideoWalkTest()
        : desktop(engine::DeviceInfo(), std::make_unique<engine::DesktopAdMediation>(5),
                  std::make_unique<engine::DesktopConsentService>(false),
                  std::make_unique<engine::HeadlessGamesService>(
                      engine::HeadlessGamesService::Script{}),
                  std::make_unique<engine::AlertDialog>()) {
        engine::Platform::Install(&desktop);
        engine().AddFrameStartListener(
            [this] { desktop.Pump(engine().clock().realtimeSinceStartup()); });
        desktop.ads().Initialize();
    }
    ~VideoWalkTest() override { engine::Platform::Install(&runtime->platform()); }

    bool Rewarded(bool closeWithBack) {
        bool rewarded = false;
        desktop.ads().ShowRewardedVideo(engine::AdNetwork::AdMob,
                                        [&rewarded](bool reward) { rewarded = reward; });
        Step();
        EXPECT_TRUE(Shown("DesktopOverlays/Video"));
        Press(GetParam().down);  // the first press shows the focus, on the screen in front
        EXPECT_EQ(Focused(), "DesktopOverlays/Video/Card/Close");
        Press(closeWithBack ? GetParam().back : GetParam().submit);
        Step(2);
        EXPECT_FALSE(Shown("DesktopOverlays/Video"));
        return rewarded;
    }

    engine::Platform desktop;
};

TEST_P(VideoWalkTest, CloseTakesTheFocusAndBackGivesTheRewardUp) {
    StepSeconds(1);
    EXPECT_FALSE(Rewarded(true));
    EXPECT_FALSE(Rewarded(false));
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    Devices, VideoWalkTest,
    ::testing::Values(Device{"Keyboard", "return", "escape", "up", "down", "left", "right",
                             "escape"},
                      Device{"Controller", "pad_a", "pad_b", "pad_up", "pad_down", "pad_left",
                             "pad_right", "pad_start"}),
    [](const ::testing::TestParamInfo<Device>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Devices, ScreenWalkTest,
    ::testing::Values(Device{"Keyboard", "return", "escape", "up", "down", "left", "right",
                             "escape"},
                      Device{"Controller", "pad_a", "pad_b", "pad_up", "pad_down", "pad_left",
                             "pad_right", "pad_start"}),
    [](const ::testing::TestParamInfo<Device>& info) { return info.param.name; });

}  // namespace
