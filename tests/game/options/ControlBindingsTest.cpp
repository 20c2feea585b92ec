// The player's control bindings: every action of both vehicles bound to its keys and controller
// inputs through the engine's named axes and buttons, each change kept in the store and read
// back by the next run, an input taken by another action of the vehicle swapped, and a damaged
// store falling back to the defaults.

#include "tests/support/GameTest.h"

#include "game/options/ControlBindings.h"

#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputSystem.h"
#include "engine/input/backend/InputAxes.h"
#include "engine/store/Prefs.h"

#include <string>

using namespace testing_support;
using engine::KeyCode;
using engine::StickAxis;
using Skylark::ControlBindings;
using Skylark::ControlInput;
using Skylark::InputDevice;
using Skylark::Vehicle;

namespace {

// Drives the bindings from the outside: an action is found by vehicle and id, changed through Bind
// or by writing to the store, and then judged by pressing keys on the running game and reading the
// engine's axes and buttons. A restart stands between writing and reading back wherever the store
// is being tested. The action numbers are looked up once and used again after a restart, so the
// tests rely on an action keeping its number from run to run. A key press shows in the input only
// after a Step.
class ControlBindingsTest : public GameTest {
protected:
    ControlBindingsTest() : GameTest({"language=English"}) {}
    // Restarts with the same settings as the first start, so whatever differs in the new run comes
    // from the store.
    void RestartTheGame() { Restart({"language=English"}); }

    // An unknown id shows as a negative number. The check does not stop the test, so the id in its
    // message tells which lookup went wrong before later lines fail on that number.
    static int Action(Vehicle vehicle, const char* id) {
        int action = ControlBindings::Find(vehicle, id);
        EXPECT_GE(action, 0) << id;
        return action;
    }
    // The axis is read while the key is still down. The second Step lets the release take effect,
    // so the next call starts from a centred axis. Rolling left reads -1 and rolling right reads
    // 1.
    float RollWhileHeld(KeyCode key) {
        runtime->input().KeyDown(key);
        Step();
        float roll = engine::Input::GetAxisRaw("Roll");
        runtime->input().KeyUp(key);
        Step();
        return roll;
    }
};

// Only axes driven by keys are compared; those with another source are passed over. The buttons
// below are compared without such a filter.
TEST_F(ControlBindingsTest, TheDefaultsAreTheEnginesOwnTable) {
    // The actions, put in force as they come, drive every name exactly as the engine's table
    // does (docs/controls.md): nothing is lost or added by going through them.
    for (const engine::AxisDefinition& axis : engine::DefaultEngineAxes())
        if (axis.source == engine::AxisSource::Keys)
            EXPECT_EQ(*engine::InputBindings::Axis(axis.name), axis.binding) << axis.name;
    for (const engine::ButtonDefinition& button : engine::DefaultEngineButtons())
        EXPECT_EQ(*engine::InputBindings::Button(button.name), button.keys) << button.name;
}

// One action is changed on each device, so that restoring one device's defaults can be seen to
// leave the other's change in place.
TEST_F(ControlBindingsTest, ARebindingMovesTheActionAndIsKeptUntilTheDefaultsAreRestored) {
    int rollLeft = Action(Vehicle::Aircraft, "RollLeft");
    int brakes = Action(Vehicle::Aircraft, "Brakes");
    ASSERT_TRUE(
        ControlBindings::Bind(rollLeft, InputDevice::Keyboard, 0, ControlInput::Key(KeyCode::J)));
    ASSERT_TRUE(ControlBindings::Bind(brakes, InputDevice::Controller, 0,
                                      ControlInput::Key(KeyCode::PadY)));
    EXPECT_EQ(RollWhileHeld(KeyCode::J), -1.0f);
    // Bind replaces the one slot it is given: A sat in slot 0 and is gone, while the arrow key in
    // the action's other slot still works.
    EXPECT_EQ(RollWhileHeld(KeyCode::A), 0.0f) << "A no longer rolls";
    EXPECT_EQ(RollWhileHeld(KeyCode::LeftArrow), -1.0f) << "the other key stays";
    // Slots count from 0 in code but from 1 in the store, so slot 0 is kept under the name ending
    // in Key1, as the number of its key code.
    EXPECT_EQ(engine::Prefs::GetInt("Controls_Aircraft_RollLeft_Key1"),
              static_cast<int>(KeyCode::J));

    RestartTheGame();
    EXPECT_EQ(ControlBindings::Get(rollLeft, InputDevice::Keyboard, 0),
              ControlInput::Key(KeyCode::J));
    EXPECT_EQ(RollWhileHeld(KeyCode::J), -1.0f) << "from the start of the next run";
    // Controller buttons are key codes too and go in by the same call as keyboard keys.
    runtime->input().KeyDown(KeyCode::PadY);
    Step();
    EXPECT_TRUE(engine::Input::GetButton("Brakes"));
    runtime->input().KeyUp(KeyCode::PadY);

    // The keyboard's defaults leave the controller as the player set it.
    ControlBindings::RestoreDefaults(InputDevice::Keyboard);
    // Restoring takes effect in the running game, with no restart in between.
    EXPECT_EQ(RollWhileHeld(KeyCode::A), -1.0f);
    EXPECT_EQ(RollWhileHeld(KeyCode::J), 0.0f);
    EXPECT_EQ(ControlBindings::Get(brakes, InputDevice::Controller, 0),
              ControlInput::Key(KeyCode::PadY));
    EXPECT_FALSE(engine::Prefs::HasKey("Controls_Aircraft_RollLeft_Key1"))
        << "a default is not stored";
    // The restart after this shows that the restored default is also what the next run starts
    // with, not just what this run holds.
    ControlBindings::RestoreDefaults(InputDevice::Controller);
    RestartTheGame();
    EXPECT_EQ(ControlBindings::Get(brakes, InputDevice::Controller, 0),
              ControlInput::Key(KeyCode::PadB));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// By default slot 0 of RollLeft holds A and slot 0 of RollRight holds D. Giving D to RollLeft must
// hand A to RollRight, so neither action is left without a key and neither key serves both.
TEST_F(ControlBindingsTest, AnInputAnotherActionOfTheVehicleHasIsSwapped) {
    int rollLeft = Action(Vehicle::Aircraft, "RollLeft");
    int rollRight = Action(Vehicle::Aircraft, "RollRight");
    ControlInput d = ControlInput::Key(KeyCode::D);
    // FindUse only reports who holds the input and changes nothing. The assertion comes first
    // because the next line dereferences the result.
    ASSERT_TRUE(ControlBindings::FindUse(rollLeft, InputDevice::Keyboard, 0, d));
    EXPECT_EQ(ControlBindings::FindUse(rollLeft, InputDevice::Keyboard, 0, d)->action, rollRight);
    // Bind makes the swap itself; the caller does not have to clear the other action first.
    ASSERT_TRUE(ControlBindings::Bind(rollLeft, InputDevice::Keyboard, 0, d));
    EXPECT_EQ(ControlBindings::Get(rollRight, InputDevice::Keyboard, 0),
              ControlInput::Key(KeyCode::A));
    EXPECT_EQ(RollWhileHeld(KeyCode::D), -1.0f);
    EXPECT_EQ(RollWhileHeld(KeyCode::A), 1.0f);
    RestartTheGame();
    EXPECT_EQ(RollWhileHeld(KeyCode::A), 1.0f) << "both halves of the swap are kept";

    // The drone is another vehicle: its Forward keeps W when the aircraft's nose takes it.
    int noseUp = Action(Vehicle::Aircraft, "NoseUp");
    int forward = Action(Vehicle::Drone, "Forward");
    // The result is dereferenced, so this needs W to be held by some other aircraft action by
    // default; the check is that the drone's use of W is not the one reported.
    EXPECT_NE(
        ControlBindings::FindUse(noseUp, InputDevice::Keyboard, 0, ControlInput::Key(KeyCode::W))
            ->action,
        forward);
    ASSERT_TRUE(
        ControlBindings::Bind(noseUp, InputDevice::Keyboard, 0, ControlInput::Key(KeyCode::W)));
    EXPECT_EQ(ControlBindings::Get(forward, InputDevice::Keyboard, 0),
              ControlInput::Key(KeyCode::W));

    // The two slots of one action trade places.
    int yawLeft = Action(Vehicle::Aircraft, "YawLeft");
    // Q starts in slot 0 and slot 1 is empty. Binding Q to slot 1 sends that emptiness to slot 0,
    // so the key is moved rather than held twice.
    ASSERT_TRUE(
        ControlBindings::Bind(yawLeft, InputDevice::Keyboard, 1, ControlInput::Key(KeyCode::Q)));
    EXPECT_EQ(ControlBindings::Get(yawLeft, InputDevice::Keyboard, 0), ControlInput{});
    EXPECT_EQ(ControlBindings::Get(yawLeft, InputDevice::Keyboard, 1),
              ControlInput::Key(KeyCode::Q));
}

TEST_F(ControlBindingsTest, WhatDoesNotFitTheDeviceOrTheActionIsRefused) {
    int rollLeft = Action(Vehicle::Aircraft, "RollLeft");
    int brakes = Action(Vehicle::Aircraft, "Brakes");
    struct Refused {
        const char* what;
        int action;
        InputDevice device;
        ControlInput input;
    };
    // The input must suit both the device and the kind of action: the same stick direction is
    // refused for RollLeft because of the keyboard and for Brakes because that action is a button.
    const Refused cases[] = {
        {"a controller button on the keyboard", rollLeft, InputDevice::Keyboard,
         ControlInput::Key(KeyCode::PadA)},
        {"a key on the controller", rollLeft, InputDevice::Controller,
         ControlInput::Key(KeyCode::J)},
        {"a mouse button", rollLeft, InputDevice::Keyboard, ControlInput::Key(KeyCode::Mouse0)},
        {"a stick on the keyboard", rollLeft, InputDevice::Keyboard,
         ControlInput::Stick(StickAxis::RightX, 1)},
        {"a stick for a button", brakes, InputDevice::Controller,
         ControlInput::Stick(StickAxis::RightX, 1)},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        // Reading the binding first lets the check hold for whatever default the action has,
        // including an empty slot.
        ControlInput before = ControlBindings::Get(c.action, c.device, 0);
        EXPECT_FALSE(ControlBindings::Bind(c.action, c.device, 0, c.input));
        EXPECT_EQ(ControlBindings::Get(c.action, c.device, 0), before);
    }
    // Slots are 0 and 1, so 2 is the first one out of range.
    EXPECT_FALSE(
        ControlBindings::Bind(rollLeft, InputDevice::Keyboard, 2, ControlInput::Key(KeyCode::J)));
    EXPECT_FALSE(
        ControlBindings::Bind(-1, InputDevice::Keyboard, 0, ControlInput::Key(KeyCode::J)));
}

TEST_F(ControlBindingsTest, ADamagedStoreFallsBackToTheDefaultsWithOneLine) {
    struct Damaged {
        const char* key;
        int stored;
    };
    // The last case is a valid key in the wrong place: A is already RollLeft's default, so
    // RollRight has to give it up and return to D.
    const Damaged cases[] = {
        {"Controls_Aircraft_RollLeft_Key1", 9999},                             // no input
        {"Controls_Aircraft_RollLeft_Key1", static_cast<int>(KeyCode::PadA)},  // not a key
        {"Controls_Aircraft_Brakes_Pad1", 1031},                             // a stick for a button
        {"Controls_Aircraft_RollRight_Key1", static_cast<int>(KeyCode::A)},  // A twice
    };
    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.key);
        // Writing to the store directly gets past the checks in Bind, which would refuse some of
        // these values.
        engine::Prefs::SetInt(c.key, c.stored);
        engine::Prefs::Save();
        // Cleared before the restart so that the count covers this start alone.
        log.Clear();
        RestartTheGame();
        EXPECT_EQ(log.Count("Controls:"), 1);
        // Both roll keys are checked in every case, so mending one action must not disturb the
        // other.
        EXPECT_EQ(RollWhileHeld(KeyCode::A), -1.0f);
        EXPECT_EQ(RollWhileHeld(KeyCode::D), 1.0f);
        // The damaged entry is removed, not overwritten with the default, in keeping with defaults
        // not being stored.
        EXPECT_FALSE(engine::Prefs::HasKey(c.key)) << "mended in the store";
        log.Clear();
        RestartTheGame();
        EXPECT_EQ(log.Count("Controls:"), 0) << "once";
    }
}

// Needs no running game, so it is a plain test without the fixture.
TEST(ControlInputNames, InputsAreShownByTheNamesPrintedOnThem) {
    // For a stick the sign picks the arrow: 1 on LeftY is up and -1 on RightX is left. The empty
    // input has a name and a code of its own as well.
    const std::pair<ControlInput, const char*> cases[] = {
        {ControlInput::Key(KeyCode::J), "J"},
        {ControlInput::Key(KeyCode::Space), "Space"},
        {ControlInput::Key(KeyCode::LeftArrow), "←"},
        {ControlInput::Key(KeyCode::F5), "F5"},
        {ControlInput::Key(KeyCode::PadA), "A"},
        {ControlInput::Key(KeyCode::PadRightShoulder), "RB"},
        {ControlInput::Key(KeyCode::PadLeftTrigger), "LT"},
        {ControlInput::Key(KeyCode::PadStart), "Start"},
        {ControlInput::Key(KeyCode::PadUp), "D-pad ↑"},
        {ControlInput::Stick(StickAxis::LeftY, 1), "Left stick ↑"},
        {ControlInput::Stick(StickAxis::RightX, -1), "Right stick ←"},
        {ControlInput{}, "—"},
    };
    for (const auto& [input, name] : cases) {
        EXPECT_EQ(ControlBindings::Describe(input), name);
        // The stored number must lead back to the same input, with the stick's direction kept.
        EXPECT_EQ(ControlBindings::Decode(ControlBindings::Encode(input)), input) << name;
    }
}

}  // namespace
