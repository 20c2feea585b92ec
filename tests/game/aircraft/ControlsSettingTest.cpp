// The settings screen: the stored choices shown on its toggles, what each handler stores, and a
// tilt toggle that swaps an open flight screen's controls at once.

#include "tests/support/GameTest.h"

#include "game/aircraft/ControlsPrefs.h"
#include "game/aircraft/ControlsSetting.h"
#include "game/aircraft/MobileInputUIActivator.h"

#include "engine/store/Prefs.h"
#include "engine/ui/Toggle.h"

using engine::Toggle;

namespace {

// The toggles made here belong to no group, so switching one on never switches another off, and
// the patterns the tests see come from the screen alone. The toggles are assigned before any frame
// runs, so they are in place when the screen starts. Tests that only call handlers need no Step.
class ControlsSettingTest : public testing_support::GameTest {
protected:
    // A screen with every toggle, all off.
    ControlsSetting* MakeScreen() {
        auto* setting = Create("Settings")->AddComponent<ControlsSetting>();
        setting->classicControls = MakeToggle();
        setting->mouseControls = MakeToggle();
        setting->casualControls = MakeToggle();
        setting->inversePitchStandalone = MakeToggle();
        setting->touchControls = MakeToggle();
        setting->tiltControls = MakeToggle();
        setting->inversePitchMobile = MakeToggle();
        return setting;
    }
    Toggle* MakeToggle() { return Create("Toggle")->AddComponent<Toggle>(); }

    // Which toggles are on, in field order.
    static std::vector<bool> On(const ControlsSetting& s) {
        // The order must match the list in the test of stored choices, which is compared entry by
        // entry.
        return {s.classicControls->isOn(),        s.mouseControls->isOn(), s.casualControls->isOn(),
                s.inversePitchStandalone->isOn(), s.touchControls->isOn(), s.tiltControls->isOn(),
                s.inversePitchMobile->isOn()};
    }
};

// Exactly one of the three desktop toggles is on: mouse whenever the mouse is enabled, otherwise
// classic with roll and casual without it. Touch and tilt depend on the tilt choice alone, and
// both inverse toggles show the same flag. With roll off and mouse, tilt and inverse on, that
// gives mouse, tilt and both inverse toggles.
TEST_F(ControlsSettingTest, TheScreenShowsTheStoredChoices) {
    struct Case {
        bool roll, mouse, tilt, inverse;
        std::vector<bool> on;  // classic, mouse, casual, inverse, touch, tilt, inverse
    };
    const Case cases[] = {
        {true, false, false, false, {true, false, false, false, true, false, false}},
        {true, true, false, false, {false, true, false, false, true, false, false}},
        {false, true, true, true, {false, true, false, true, false, true, true}},
        {false, false, true, false, {false, false, true, false, false, true, false}},
    };
    for (const Case& c : cases) {
        ControlsPrefs::SetRollEnabled(c.roll);
        ControlsPrefs::SetMouseEnabled(c.mouse);
        ControlsPrefs::SetTiltEnabled(c.tilt);
        ControlsPrefs::SetInversePitch(c.inverse);
        // A new screen for each case, made after the choices are stored, because the toggles take
        // their state when the screen starts.
        ControlsSetting* setting = MakeScreen();
        Step();
        EXPECT_EQ(On(*setting), c.on) << c.roll << c.mouse << c.tilt << c.inverse;
    }
}

// All toggle fields stay null here. A scene may bind only some of them, as the flight screen test
// below does with two, so starting must skip the missing ones without an error.
TEST_F(ControlsSettingTest, AScreenWithoutTogglesStartsQuietly) {
    Create("Settings")->AddComponent<ControlsSetting>();
    Step();
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ControlsSettingTest, MouseControlsOnAlsoTurnRollOnAndOffLeaveIt) {
    ControlsSetting* setting = MakeScreen();
    struct Case {
        bool rollBefore, mouse, rollAfter;
    };
    // All four combinations of roll before and mouse value. Switching the mouse off does not put
    // an earlier roll choice back: roll keeps whatever value it had.
    const Case cases[] = {
        {false, true, true}, {false, false, false}, {true, false, true}, {true, true, true}};
    for (const Case& c : cases) {
        ControlsPrefs::SetRollEnabled(c.rollBefore);
        setting->OnMouseEnabledChanged(c.mouse);
        EXPECT_EQ(ControlsPrefs::IsMouseEnabled(), c.mouse);
        EXPECT_EQ(ControlsPrefs::IsRollEnabled(), c.rollAfter) << c.rollBefore << c.mouse;
    }
}

// Each value is the opposite of the first run's default, so a handler that stored nothing would
// fail. The keys are also read directly, to see the 0 or 1 that the next run will load.
TEST_F(ControlsSettingTest, EachHandlerStoresItsChoice) {
    ControlsSetting* setting = MakeScreen();
    setting->OnRollEnabledChanged(false);
    setting->OnInversePitchChanged(true);
    setting->OnTiltEnabledChanged(true);
    EXPECT_FALSE(ControlsPrefs::IsRollEnabled());
    EXPECT_EQ(engine::Prefs::GetInt(ControlsPrefs::PREF_KEY_ROLL_ENABLED), 0);
    EXPECT_EQ(engine::Prefs::GetInt(ControlsPrefs::PREF_KEY_INVERSE_PITCH), 1);
    EXPECT_EQ(engine::Prefs::GetInt(ControlsPrefs::PREF_KEY_TILT_ENABLED), 1);
}

// The toggles are bound by name, as a settings scene binds them.
TEST_F(ControlsSettingTest, TheTiltToggleSwapsAnOpenFlightScreen) {
    // Numbers refer to objects by id. Only the Tilt toggle calls the settings screen; the Touch
    // toggle has no listener and goes off through the group they share. The activator holds object
    // 6 for tilt play and object 7 for touch play.
    LoadSceneText(R"({"objects": [
        {"id": 1, "name": "Settings", "components": [
            {"type": "ControlsSetting", "touchControls": 2, "tiltControls": 3}]},
        {"id": 2, "name": "Touch", "components": [{"type": "Toggle", "group": 4}]},
        {"id": 3, "name": "Tilt", "components": [{"type": "Toggle", "group": 4,
            "onValueChanged": [{"target": 1, "component": "ControlsSetting",
                                "method": "OnTiltEnabledChanged"}]}]},
        {"id": 4, "name": "Group", "components": [{"type": "ToggleGroup"}]},
        {"id": 5, "name": "Flight Screen", "components": [
            {"type": "MobileInputUIActivator", "tiltUIElements": [6], "touchUIElements": [7]}]},
        {"id": 6, "name": "Tilt Controls"},
        {"id": 7, "name": "Touch Sticks"}
    ]})");
    Step();
    auto* world = &engine().world();
    Toggle* tiltToggle = world->FindObject("Tilt")->GetComponent<Toggle>();
    Toggle* touchToggle = world->FindObject("Touch")->GetComponent<Toggle>();
    // Nothing is stored yet, so tilt reads false: the screen turns Touch on and the activator
    // hides the tilt controls.
    EXPECT_TRUE(touchToggle->isOn());
    EXPECT_FALSE(world->FindObject("Tilt Controls"));  // hidden objects are not found by name
    // No frame runs between this call and the checks, so storing the choice, clearing the other
    // toggle and swapping the flight controls must all happen inside it.
    tiltToggle->SetIsOn(true);
    EXPECT_TRUE(ControlsPrefs::IsTiltEnabled());
    EXPECT_FALSE(touchToggle->isOn());
    EXPECT_TRUE(world->FindObject("Tilt Controls"));
    EXPECT_FALSE(world->FindObject("Touch Sticks"));
}

}  // namespace
