// Controllers plugged in and pulled out while the game runs: a notice says so, and pulling one
// out in flight pauses the level.

#include "tests/content/FlowFixture.h"

#include "engine/input/Input.h"
#include "engine/ui/Text.h"

using namespace testing_support;

namespace {

class ControllerChangeTest : public FlowFixture {
protected:
    ControllerChangeTest() : FlowFixture({"language=English"}) { LoadLevel(); }

    std::string Notice() {
        return Shown("DesktopOverlays/ControllerNotice")
                   ? At("DesktopOverlays/ControllerNotice")->GetComponent<engine::Text>()->text
                   : "";
    }
};

TEST_F(ControllerChangeTest, AControllerPulledOutInFlightPausesTheLevel) {
    runtime->input().ControllerConnected("Pad");
    Step();
    EXPECT_EQ(engine::Input::controllerCount(), 1);
    EXPECT_EQ(Notice(), "Controller connected: Pad");
    StepSeconds(3.5);
    EXPECT_EQ(Notice(), "") << "the notice goes after a few seconds";
    // Before Play nothing is paused, the notice still shows.
    runtime->input().ControllerDisconnected("Pad");
    Step();
    EXPECT_EQ(Notice(), "Controller disconnected: Pad");
    EXPECT_FALSE(Shown("PausePanel/Panel"));
    runtime->input().ControllerConnected("Pad");
    Step();
    StepSeconds(5);
    Tap("StartMenu/MainMenu/Play");
    StepSeconds(2);
    // Held buttons are let go with the controller, so the aircraft does not brake on.
    runtime->input().KeyDown("pad_b");
    Step();
    ASSERT_TRUE(engine::Input::GetKey(engine::KeyCode::PadB));
    runtime->input().ControllerDisconnected("Pad");
    Step();
    EXPECT_TRUE(Shown("PausePanel/Panel"));
    EXPECT_EQ(engine().clock().timeScale(), 0.0f);
    EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::PadB));
    EXPECT_EQ(engine::Input::controllerCount(), 0);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(ControllerChangeTest, TheInputScriptPlugsControllersInAndOut) {
    std::filesystem::path script = WriteFile("pads.txt",
                                             "0.1 controller connect \"Xbox Pad\"\n"
                                             "0.5 controller disconnect \"Xbox Pad\"\n");
    runtime->script().ParseFile(script.string());
    StepSeconds(0.2);
    EXPECT_EQ(Notice(), "Controller connected: Xbox Pad");
    StepSeconds(0.4);
    EXPECT_EQ(Notice(), "Controller disconnected: Xbox Pad");
}

}  // namespace
