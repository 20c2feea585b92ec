// Keys and engine buttons as components see them in Update, frame by frame.

#include "tests/engine/input/InputFixture.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using testing::ElementsAreArray;

namespace {

using InputTest = testing_support::InputTest;

// Writes what it sees of one key each frame as "down/held/up" flags, e.g. "DH-".
class KeyWatcher : public Behaviour {
  public:
    // The default is the key that Press, Release and Tap act on, so the watcher needs no setup.
    KeyCode key = KeyCode::Space;
    std::vector<std::string> seen;
    // Each flag is asked for separately, so one frame can report down and up together without
    // held, as "D-U". One entry is added per Update, which makes the index in seen the frame
    // number.
    void Update() override {
        std::string flags;
        flags += Input::GetKeyDown(key) ? 'D' : '-';
        flags += Input::GetKey(key) ? 'H' : '-';
        flags += Input::GetKeyUp(key) ? 'U' : '-';
        seen.push_back(flags);
    }
};

// beforeFrame and expected need the same length, because each action is followed by one frame and
// each frame adds one entry. The name becomes part of the test's name, so it has to be unique and
// made of letters and digits.
struct KeyCase {
    const char* name;
    // What the player does before each frame.
    std::vector<std::function<void(InputSystem&)>> beforeFrame;
    std::vector<std::string> expected;
};

void Nothing(InputSystem&) {}
void Press(InputSystem& input) {
    input.KeyDown(KeyCode::Space);
}
void Release(InputSystem& input) {
    input.KeyUp(KeyCode::Space);
}
// Both events are queued before the same frame, so the key is already up again when components
// first look.
void Tap(InputSystem& input) {
    input.KeyDown(KeyCode::Space);
    input.KeyUp(KeyCode::Space);
}

class KeyFrameTest : public InputTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyFrameTest, DownHeldAndUpBelongToTheirFrames) {
    auto* watcher = Create()->AddComponent<KeyWatcher>();
    Step();  // Start
    // Whatever was recorded in the starting frame is dropped, so that entry 0 belongs to the first
    // action.
    watcher->seen.clear();
    for (const auto& action : GetParam().beforeFrame) {
        action(input);
        Step();
    }
    // The whole list is compared, so a missing or extra frame fails as well as a wrong flag.
    EXPECT_THAT(watcher->seen, ElementsAreArray(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyFrameTest,
    testing::Values(
        KeyCase{"PressHoldRelease",
                {Press, Nothing, Nothing, Release, Nothing},
                {"DH-", "-H-", "-H-", "--U", "---"}},
        // A press and release between two frames is still seen going down and up.
        KeyCase{"TapWithinOneFrame", {Tap, Nothing}, {"D-U", "---"}},
        // Key repeat from the platform is not a new press.
        KeyCase{"RepeatedDownIsNotANewPress", {Press, Press, Release}, {"DH-", "-H-", "--U"}},
        KeyCase{"ReleaseOfAKeyNotHeld", {Release, Nothing}, {"---", "---"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, InputQueuedBeforeAFrameIsNotSeenUntilThatFrame) {
    input.KeyDown(KeyCode::A);
    // Events wait in a queue, and readers keep seeing the old state until the next frame takes
    // them in. That way the state does not change between two components of one frame.
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
}

TEST_F(InputTest, KeysByScriptName) {
    // Names match whatever their case, and "LShift" is accepted for LeftShift. The return value
    // tells whether the name was known.
    EXPECT_TRUE(input.KeyDown("f11"));
    EXPECT_TRUE(input.KeyDown("LShift"));
    EXPECT_FALSE(input.KeyDown("hyperspace"));
    Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::F11));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
}

// The loop skips value 0 and covers the rest, so a new key without a name that reads back fails
// here. Two keys sharing one name fail too, since only one of them could be returned.
TEST(KeyCodeNames, EveryKeyReadsBackFromItsName) {
    for (int i = 1; i < kKeyCodeCount; ++i) {
        KeyCode key = static_cast<KeyCode>(i);
        ASSERT_EQ(KeyCodeFromName(KeyName(key)), key) << KeyName(key);
    }
    EXPECT_EQ(KeyCodeFromName("escape"), KeyCode::Escape);
    EXPECT_EQ(KeyCodeFromName("A"), KeyCode::A);
    EXPECT_EQ(KeyCodeFromName("7"), KeyCode::Alpha7);
    EXPECT_EQ(KeyCodeFromName("nope"), std::nullopt);
}

TEST_F(InputTest, EscapeReachesCancelAndMouseButtonsAreKeys) {
    input.KeyDown(KeyCode::Escape);
    input.MouseButtonDown(1);
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Cancel"));
    EXPECT_TRUE(Input::GetButton("Cancel"));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    // A mouse button has a key code as well, so both ways of asking give the same answer.
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
    input.KeyUp(KeyCode::Escape);
    Step();
    EXPECT_FALSE(Input::GetButton("Cancel"));
    EXPECT_TRUE(Input::GetButtonUp("Cancel"));
}

TEST_F(InputTest, ButtonIsUpOnlyWhenItsLastKeyIsReleased) {
    input.KeyDown(KeyCode::Space);
    input.KeyDown(KeyCode::LeftShift);  // both are brakes
    Step();
    input.KeyUp(KeyCode::Space);
    Step();
    // The button is held while either of its keys is, so letting go of Space alone gives no
    // release.
    EXPECT_TRUE(Input::GetButton("Brakes"));
    EXPECT_FALSE(Input::GetButtonUp("Brakes"));
}

TEST_F(InputTest, UnknownNamesReadNothingAndAreReportedOnce) {
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Fire9"));
    // Components may ask for the same name every frame, so a second read of it adds no second
    // message.
    EXPECT_EQ(log.Count("no input axis named \"Throttle\""), 1);
    EXPECT_EQ(log.Count("no input button named \"Fire9\""), 1);
}

// This uses plain TEST, so the fixture's input module is not added. Reads then fall back to no
// keys, no touches and a 1280 by 720 screen.
TEST(InputWithoutModule, ReadsAsIdle) {
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
}

}  // namespace
