// The options' controls page as a player meets it: pick an action, press the new key or
// button, and the aircraft or the drone answers to it; a press another action has asks before
// it swaps; each device goes back to its defaults on its own.

#include "tests/content/FlowFixture.h"

#include "game/aircraft/AeroplaneController.h"
#include "game/aircraft/ControlsPrefs.h"
#include "game/core/UIEventsPublisher.h"
#include "game/options/ControlBindings.h"

#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace testing_support;
using engine::KeyCode;
using Skylark::ControlBindings;
using Skylark::ControlInput;
using Skylark::InputDevice;
using Skylark::Vehicle;

namespace {

// Drives the controls page through simulated taps and key presses, then checks the labels it shows
// and what the game does with the new bindings. Most tests start with OpenTheControlsPage, which
// reaches the page from a paused flight, and address its widgets by paths under kPage. Input
// passes through the runtime and takes effect as frames are stepped, so the helpers step after
// each change. Some tests go on to fly the aircraft or load the drone's scene, to show that a
// binding works outside the page.
constexpr const char* kPage = "DesktopOverlays/OptionsPanel/Panel/Card/Controls/";

class ControlsPageTest : public FlowFixture {
protected:
    ControlsPageTest() : FlowFixture({"language=English"}) {}

    // The frame between down and up lets the game see the key held; the second frame lets it see
    // the release before the test reads anything.
    void Press(const char* key) {
        runtime->input().KeyDown(key);
        Step();
        runtime->input().KeyUp(key);
        Step();
    }
    static std::string On(const std::string& path) { return kPage + path; }
    std::string TextOf(const std::string& path) {
        return At(path)->GetComponent<engine::Text>()->text;
    }
    // Builds the label's path from the row and slot: Slot(1, "Key1") reads "Row 1/Key1/Label"
    // under kPage. Rows count from 1.
    std::string Slot(int row, const char* slot) {
        return TextOf(On("Row " + std::to_string(row) + "/" + slot + "/Label"));
    }
    // The order matters: Escape pauses only a level that has been started, and the options are
    // opened from the pause panel. The waits give the menus time to appear before they are tapped.
    // The level stays paused behind the page, so a test that wants to fly must resume it first.
    void OpenTheControlsPage() {
        LoadLevel();
        StepSeconds(6.5);
        Tap("StartMenu/MainMenu/Play");
        StepSeconds(2);
        Press("escape");
        Tap("PausePanel/Panel/Card/Options");
        StepSeconds(0.5);
        Tap("DesktopOverlays/OptionsPanel/Panel/Card/ControlsTab");
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(Shown(On("Row 1")));
    }
    float RollWhileHeld(const char* key) {
        runtime->input().KeyDown(key);
        StepSeconds(0.3);
        // Read while the key is still down. The half second after the release lets the roll
        // settle, so that a second call does not measure what is left of the first.
        float roll = engine::FindObjectOfType<Skylark::AeroplaneController>()->RollInput();
        runtime->input().KeyUp(key);
        StepSeconds(0.5);
        return roll;
    }
};

TEST_F(ControlsPageTest, ListsEveryActionOfEachVehicleWithItsKeysAndControllerInputs) {
    OpenTheControlsPage();
    EXPECT_EQ(TextOf(On("Row 1/Label")), "Roll left");
    EXPECT_EQ(Slot(1, "Key1"), "A");
    EXPECT_EQ(Slot(1, "Key2"), "←");
    EXPECT_EQ(Slot(1, "Pad1"), "Left stick ←");
    EXPECT_EQ(TextOf(On("Row 7/Label")), "Brakes");
    EXPECT_EQ(Slot(7, "Pad1"), "B");
    EXPECT_EQ(Slot(7, "Pad2"), "LT");
    EXPECT_FALSE(Shown(On("Row 9"))) << "the aircraft has eight";
    EXPECT_TRUE(Shown(On("FlightPreferences/InvertPitch")));
    // Switching the vehicle refills the same rows, so row 5 now describes a drone action.
    Tap(On("Drone"));
    EXPECT_EQ(TextOf(On("Row 5/Label")), "Climb");
    EXPECT_EQ(Slot(5, "Key1"), "I");
    EXPECT_EQ(Slot(5, "Pad1"), "RB");
    EXPECT_EQ(Slot(5, "Pad2"), "D-pad ↑");
    EXPECT_TRUE(Shown(On("Row 12")));
    EXPECT_FALSE(Shown(On("FlightPreferences"))) << "the flight's own";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(ControlsPageTest, APressedKeyIsBoundAndTheAircraftFliesWithIt) {
    OpenTheControlsPage();
    Tap(On("Row 1/Key1"));
    // The ellipsis marks a slot that is waiting for input; the next key pressed goes to it.
    EXPECT_EQ(Slot(1, "Key1"), "…");
    EXPECT_EQ(TextOf(On("Status")), "Press a key for Roll left. Esc cancels.");
    Press("j");
    EXPECT_EQ(Slot(1, "Key1"), "J");
    EXPECT_EQ(TextOf(On("Status")), "Roll left is now J.");
    // Back to the level, which reads its names as ever.
    Press("escape");
    StepSeconds(0.5);
    Tap("PausePanel/Panel/Card/Resume");
    StepSeconds(1);
    // Roll to the left is negative. The new key has to pass -0.5, while the old one has to stay
    // within 0.3 of zero.
    EXPECT_LT(RollWhileHeld("j"), -0.5f);
    EXPECT_NEAR(RollWhileHeld("a"), 0.0f, 0.3f) << "A no longer rolls";
}

TEST_F(ControlsPageTest, EscapeWhileListeningKeepsTheOldKeyAndTheScreenOpen) {
    OpenTheControlsPage();
    Tap(On("Row 2/Key1"));
    // This Escape must be used up by the listening slot. If it also reached the options or the
    // pause panel, the two checks at the end would fail.
    Press("escape");
    EXPECT_EQ(Slot(2, "Key1"), "D");
    EXPECT_EQ(TextOf(On("Status")), "Nothing changed.");
    EXPECT_TRUE(Shown(On("Row 2"))) << "Escape did not close the options";
    EXPECT_EQ(engine().clock().timeScale(), 0.0f) << "nor resume the level";
}

TEST_F(ControlsPageTest, AKeyTakenByAnotherActionAsksBeforeItSwaps) {
    OpenTheControlsPage();
    // Roll left takes D from roll right: the page asks.
    Tap(On("Row 1/Key1"));
    Press("d");
    ASSERT_TRUE(Shown(On("Conflict")));
    EXPECT_EQ(TextOf(On("Conflict/Box/Question")), "D is already Roll right. Swap them?");
    EXPECT_EQ(Slot(1, "Key1"), "A") << "nothing changes before the answer";
    Tap(On("Conflict/Box/Cancel"));
    EXPECT_FALSE(Shown(On("Conflict")));
    EXPECT_EQ(Slot(1, "Key1"), "A");
    EXPECT_EQ(Slot(2, "Key1"), "D");
    // By the keys this time: Enter picks, the question takes the focus, Enter swaps.
    engine::EventSystem::current()->SetSelected(
        At(On("Row 1/Key1"))->GetComponent<engine::Selectable>());
    Press("return");
    EXPECT_EQ(TextOf(On("Status")), "Press a key for Roll left. Esc cancels.");
    Press("d");
    ASSERT_TRUE(Shown(On("Conflict")));
    // The focus has to be on Swap already, because the next Enter is sent to whatever is selected.
    EXPECT_EQ(engine::EventSystem::current()->selected()->gameObject().name(), "Swap");
    Press("return");
    // Both rows are checked because a swap gives the displaced action the other's old key: roll
    // left had A and takes D, so roll right gets A.
    EXPECT_EQ(Slot(1, "Key1"), "D");
    EXPECT_EQ(Slot(2, "Key1"), "A");
    EXPECT_EQ(engine::EventSystem::current()->selected()->gameObject().name(), "Key1")
        << "the focus back on the input";
}

TEST_F(ControlsPageTest, AControllerButtonIsBoundAndEachDeviceRestoresAlone) {
    runtime->input().ControllerConnected("Pad");
    OpenTheControlsPage();
    Tap(On("Drone"));
    Tap(On("Row 5/Pad1"));
    EXPECT_EQ(TextOf(On("Status")), "Press a controller button for Climb. A key cancels.");
    Press("pad_y");
    EXPECT_EQ(Slot(5, "Pad1"), "Y");
    // A keyboard slot of the same action is changed as well, so that restoring the keyboard has
    // something to undo while the controller's Y must survive.
    Tap(On("Row 5/Key1"));
    Press("p");
    EXPECT_EQ(Slot(5, "Key1"), "P");
    Tap(On("RestoreKeyboard"));
    EXPECT_EQ(Slot(5, "Key1"), "I");
    EXPECT_EQ(Slot(5, "Pad1"), "Y") << "the controller's stay";
    // The drone's scene reads its on-screen names, which the new button drives.
    LoadLevel("Office");
    StepSeconds(1);
    runtime->input().KeyDown("pad_y");
    Step();
    // Read between down and up, since the on-screen button counts as pressed only while the
    // controller button is held.
    EXPECT_TRUE(engine::TouchControls::GetButton("Button up"));
    runtime->input().KeyUp("pad_y");
    Step();
    // Index 0 is the first controller slot, shown as Pad1 on the page. The binding has outlived
    // the change of scene.
    EXPECT_EQ(ControlBindings::Get(ControlBindings::Find(Vehicle::Drone, "Climb"),
                                   InputDevice::Controller, 0),
              ControlInput::Key(KeyCode::PadY));
    // Restored through the bindings directly, as the page is gone with the level. The same button
    // pressed again must then no longer drive the climb.
    ControlBindings::RestoreDefaults(InputDevice::Controller);
    runtime->input().KeyDown("pad_y");
    Step();
    EXPECT_FALSE(engine::TouchControls::GetButton("Button up"));
}

TEST_F(ControlsPageTest, TheFlightPreferencesShowAndSetWhatTheControlsPanelKeeps) {
    // Set before the page opens, so the toggle has to pick up the stored preference rather than a
    // default.
    ControlsPrefs::SetInversePitch(true);
    OpenTheControlsPage();
    auto* invert = At(On("FlightPreferences/InvertPitch"))->GetComponent<engine::Toggle>();
    EXPECT_TRUE(invert->isOn());
    Tap(On("FlightPreferences/InvertPitch"));
    EXPECT_FALSE(ControlsPrefs::IsInversePitch());
    Tap(On("FlightPreferences/MouseSteering"));
    EXPECT_TRUE(ControlsPrefs::IsMouseEnabled());
    EXPECT_TRUE(ControlsPrefs::IsRollEnabled()) << "mouse steering needs the roll keys";
    Tap(On("FlightPreferences/TiltSteering"));
    EXPECT_TRUE(ControlsPrefs::IsTiltEnabled());
}

}  // namespace
