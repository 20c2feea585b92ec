// Touches frame by frame, the mouse acting as touch 0, and SDL events turned into input.

#include "tests/engine/input/InputFixture.h"

#include <SDL2/SDL.h>
#include <gmock/gmock.h>

using namespace engine;

namespace {

// Shared by the touch, finger and SDL tests. The platform flag is static and outlives a test, so
// the destructor puts it back to desktop, even when an ASSERT has ended the test early.
class TouchTest : public testing_support::InputTest {
  protected:
    ~TouchTest() override { Application::SetMobilePlatform(false); }
    // Takes a place in the list of touches, not a finger id.
    static TouchPhase PhaseOf(int index) { return Input::GetTouch(index).phase; }
};

TEST_F(TouchTest, TouchGoesThroughItsPhasesAndLeavesAfterEnding) {
    input.TouchDown(3, 100, 200);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(PhaseOf(0), TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 200));
    // With no new events the touch turns from Began to Stationary; it need not move to leave its
    // first phase.
    Step();
    EXPECT_EQ(PhaseOf(0), TouchPhase::Stationary);
    input.TouchMove(3, 110, 190);
    input.TouchMove(3, 120, 180);
    Step();
    EXPECT_EQ(PhaseOf(0), TouchPhase::Moved);
    // The change over the whole frame, from (100, 200) to (120, 180). The last move alone would
    // give (10, -10).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, -20));
    input.TouchUp(3, 120, 180);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);  // still listed in the frame it ends
    EXPECT_EQ(PhaseOf(0), TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchTest, TouchesAreListedInTheOrderTheyBegan) {
    input.TouchDown(1, 10, 10);
    input.TouchDown(0, 20, 20);
    Step();
    input.TouchUp(1, 10, 10);
    // The first step still lists finger 1 as Ended and the second drops it, which moves finger 0
    // up to index 0. A finger is therefore followed by its id and not by its index.
    Step(2);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // An index past the end gives a touch with id -1.
    EXPECT_EQ(Input::GetTouch(5).fingerId, -1);
}

TEST_F(TouchTest, QuickTapWithinOneFrameStillReportsItsPressAndRelease) {
    input.TouchDown(0, 50, 60);
    input.TouchUp(0, 50, 60);
    Step();
    // The touch itself shows just its last phase, so Began is not seen for a tap this short. The
    // pointer events keep both halves, in order, for the one frame.
    ASSERT_EQ(Input::pointerEvents().size(), 2u);
    EXPECT_EQ(Input::pointerEvents()[0].kind, PointerEvent::Kind::Down);
    EXPECT_EQ(Input::pointerEvents()[1].kind, PointerEvent::Kind::Up);
    EXPECT_EQ(PhaseOf(0), TouchPhase::Ended);
    Step();
    EXPECT_TRUE(Input::pointerEvents().empty());
}

TEST_F(TouchTest, MovesAndReleasesOfUnknownFingersAreIgnored) {
    // Finger 7 was not put down, so there is no touch to change, and neither call may create one.
    input.TouchMove(7, 1, 1);
    input.TouchUp(7, 1, 1);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::pointerEvents().empty());
}

TEST_F(TouchTest, LeftMouseButtonIsTouchZeroOnTheDesktop) {
    input.MouseMoveTo(300, 400);
    input.MouseButtonDown(0);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(300, 400));
    input.MouseMove(5, 5);
    Step();
    EXPECT_EQ(PhaseOf(0), TouchPhase::Moved);
    // MouseMoveTo sets the position and MouseMove adds to it: 300 + 5 and 400 + 5.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(305, 405));
    input.MouseButtonUp(0);
    Step();
    EXPECT_EQ(PhaseOf(0), TouchPhase::Ended);
    input.MouseMove(5, 5);  // moving without the button makes no touch
    // Button 1 makes no touch; touch 0 belongs to button 0. The step also clears away the touch
    // that ended in the frame before.
    input.MouseButtonDown(1);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchTest, MouseMakesNoTouchesOnAPhone) {
    Application::SetMobilePlatform(true);
    input.MouseButtonDown(0);
    Step();
    // The button itself still reads as pressed on a phone. What falls away is the touch made from
    // it.
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

// The mouse's touch 0 is no finger on the desktop; every touch is on a phone. Once touched, the
// screen counts as used for the rest of the run.
struct FingerCase {
    bool phone;
    bool mouse;  // the left mouse button rather than a touch
    // Not used when the mouse is pressed.
    int id;
    // Whether the press should mark the touch screen as used.
    bool finger;
};

class FingerTest : public TouchTest, public testing::WithParamInterface<FingerCase> {};

TEST_P(FingerTest, MarksTheTouchScreenAsUsedForGood) {
    const FingerCase& c = GetParam();
    Application::SetMobilePlatform(c.phone);
    Step();
    // Starts out false in each case, whatever the case before it did.
    EXPECT_FALSE(Input::touchScreenUsed());
    if (c.mouse)
        input.MouseButtonDown(0);
    else
        input.TouchDown(c.id, 10, 10);
    Step();
    EXPECT_EQ(Input::touchScreenUsed(), c.finger);
    if (c.mouse)
        input.MouseButtonUp(0);
    else
        input.TouchUp(c.id, 10, 10);
    // Long enough for the touch to end and leave the list. The mark must outlast it.
    Step(3);
    EXPECT_EQ(Input::touchScreenUsed(), c.finger);
}

// On the desktop id 0 is taken for the mouse, so a touch with that id does not count while ids 1
// and 4 do. On a phone id 0 is a finger like the others, and the mouse, which makes no touch
// there, marks nothing.
INSTANTIATE_TEST_SUITE_P(
    Touches, FingerTest,
    testing::Values(FingerCase{false, true, 0, false}, FingerCase{false, false, 0, false},
                    FingerCase{false, false, 1, true}, FingerCase{false, false, 4, true},
                    FingerCase{true, false, 0, true}, FingerCase{true, true, 0, false}));

// --- SDL events ---

class SdlEventTest : public TouchTest {
  protected:
    // Size used to turn SDL coordinates into pixels counted from the bottom left; the positions
    // expected below follow from 1000 by 500.
    SdlEventTest() { input.SetScreenSize(1000, 500); }
    // The event is zeroed first, so fields not set here read as 0. A repeat other than 0 marks a
    // press as the keyboard's auto-repeat.
    void Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        input.HandleSdlEvent(e);
    }
    // SDL counts y down from the top of the window. The mouse id in which tells a real mouse from
    // SDL_TOUCH_MOUSEID, which marks clicks SDL makes out of touches.
    void MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        input.HandleSdlEvent(e);
    }
    // SDL gives finger positions as fractions of the window, from 0 to 1 with y downwards. The
    // device id tells a touch screen from SDL_MOUSE_TOUCHID, SDL's touches made out of the mouse.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        input.HandleSdlEvent(e);
    }
};

TEST_F(SdlEventTest, KeysMapToKeyCodesAndRepeatsAreDropped) {
    Key(SDL_KEYDOWN, SDLK_u);
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Key(SDL_KEYDOWN, SDLK_F11);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::U));
    EXPECT_TRUE(Input::GetButtonDown("Cancel"));
    EXPECT_TRUE(Input::GetKey(KeyCode::F11));
    Key(SDL_KEYUP, SDLK_u);
    Key(SDL_KEYDOWN, SDLK_u, 1);  // auto-repeat after the release must not press it again
    Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::U));
}

TEST_F(SdlEventTest, MouseClickBecomesTouchZeroWithTheOriginAtTheBottom) {
    MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    // 500 - 50 = 450. The click's own coordinates place the mouse too, with no motion event before
    // it.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 450));
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 450, 0));
}

TEST_F(SdlEventTest, MouseEventsMadeUpFromTouchesAreIgnored) {
    // The finger behind such a click also sends its own finger event; taking both would count one
    // touch twice.
    MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_TOUCH_MOUSEID);
    Step();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlEventTest, FingersBecomeTouchesInPixelsAfterTheMousesId) {
    Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.2f);
    Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    // SDL's finger ids can be large, so fingers get small ids in the order they land, from 1 up.
    // Id 0 is left to the mouse.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    // 0.25 * 1000 = 250 across, and 500 - 0.2 * 500 = 400 up from the bottom.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(250, 400));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    Finger(SDL_FINGERUP, 9001, 0.25f, 0.2f);
    Step();
    Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f);                     // reuses the freed id
    Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f, SDL_MOUSE_TOUCHID);  // SDL's copy of the mouse
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    // Finger 42 keeps id 2 and is now first in the list. Finger 7 began later, so it stands second
    // although it has the lower id 1.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
}

TEST_F(SdlEventTest, WindowResizeSetsTheScreenAndFocusLossReleasesKeys) {
    Key(SDL_KEYDOWN, SDLK_w);
    Step();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 640;
    e.window.data2 = 360;
    input.HandleSdlEvent(e);
    // The same event is sent again with another kind. W was pressed and gets no SDL_KEYUP here, so
    // losing the focus has to release it; otherwise it would stay held.
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.HandleSdlEvent(e);
    Step();
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 360);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
}

// A pad's motion sensor steers the look where the device has no gyroscope of its own.
TEST_F(SdlEventTest, AControllersGyroscopeSetsTheRotationRate) {
    // The rates read zero while the gyroscope is off, which would hide whether an event was taken
    // or ignored.
    Input::gyro().enabled = true;
    SDL_Event e{};
    e.type = SDL_CONTROLLERSENSORUPDATE;
    e.csensor.sensor = SDL_SENSOR_ACCEL;  // its accelerometer is not the gyroscope
    e.csensor.data[0] = 9.8f;
    input.HandleSdlEvent(e);
    Step();
    EXPECT_EQ(Input::gyro().rotationRate, Vector3(0, 0, 0));
    e.csensor.sensor = SDL_SENSOR_GYRO;
    e.csensor.data[0] = 0.5f;
    e.csensor.data[1] = -1.0f;
    e.csensor.data[2] = 0.25f;
    input.HandleSdlEvent(e);
    Step();
    // The three values arrive in SDL's order and with their signs unchanged.
    EXPECT_EQ(Input::gyro().rotationRateUnbiased, Vector3(0.5f, -1.0f, 0.25f));
}

}  // namespace
