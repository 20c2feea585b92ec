// The real levels played at random from a seed: taps on whatever the screen offers at that
// moment, drags of the flight stick, the cancel key, steering keys held and let go, the native
// alert's button. Whatever the order, the player is never left over a stopped game with nothing
// to press, the fail menu never shows together with the pause panel or the end popup, and
// nothing writes an error line.

#include "tests/content/FlowFixture.h"

#include "game/tools/DemoPilot.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/Platform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TouchStick.h"

#include <random>

using namespace testing_support;

namespace {

struct Screen {
    int width, height;
};

struct RandomPlay {
    const char* scene;
    const char* ad;  // how the rewarded videos end: complete, fail or never
    unsigned seed;
    double seconds = 150;    // real seconds played
    bool demoPilot = false;  // the demo pilot flies, and the player only presses the interface
    Screen screen = {1280, 720};
    // On a phone: the touch stick and the BRAKE button show, and a drag on the stick can throw
    // the demo pilot off (on the desktop only keys steer, which the pilot's runs leave alone).
    bool phone = false;
};

void PrintTo(const RandomPlay& value, std::ostream* out) {
    *out << value.scene << " ad=" << value.ad << " seed " << value.seed
         << (value.phone ? " phone" : "");
}

constexpr double kFrame = 1.0 / 60;
// Longer than any fade or video the game stops time for while the player can only wait.
constexpr double kLongestWait = 8;

class RandomPlayTest : public FlowFixture, public ::testing::WithParamInterface<RandomPlay> {
protected:
    RandomPlayTest()
        : FlowFixture({std::string("ad=") + GetParam().ad,
                       std::string("mobile=") + (GetParam().phone ? "true" : "false")}),
          random_(GetParam().seed) {
        runtime->input().SetScreenSize(GetParam().screen.width, GetParam().screen.height);
        LoadLevel(GetParam().scene);
    }

    // What a finger could press now: live controls that take presses and can be seen.
    static std::vector<engine::GameObject*> Pressable() {
        std::vector<engine::GameObject*> found;
        for (engine::Selectable* control : engine::FindObjectsOfType<engine::Selectable>())
            if (control->isActiveAndEnabled() && control->IsInteractable() &&
                engine::CanvasGroup::AlphaAt(control->gameObject()) > 0.05f)
                found.push_back(&control->gameObject());
        for (engine::TouchStick* stick : engine::FindObjectsOfType<engine::TouchStick>())
            if (stick->isActiveAndEnabled()) found.push_back(&stick->gameObject());
        return found;
    }

    // One thing a player might do, and the frames it takes.
    void Act() {
        if (GetParam().demoPilot) KeepThePilotOn();
        int roll = Uniform(0, 99);
        if (roll < 50) return PressSomething();
        if (roll < 62) return Press(engine::KeyCode::Escape);
        if (roll < 90) return GetParam().demoPilot ? StepChecked() : ToggleSteering();
        if (engine::Platform::Current().alert().IsOpen())
            engine::Platform::Current().alert().Press();
        StepChecked();
    }

    // Each level loaded has a pilot of its own, off until switched on.
    static void KeepThePilotOn() {
        for (Skylark::DemoPilot* pilot : engine::FindObjectsOfType<Skylark::DemoPilot>(true))
            if (!pilot->enabled()) pilot->SetEnabled(true);
    }

    void PressSomething() {
        std::vector<engine::GameObject*> targets = Pressable();
        if (targets.empty()) return StepChecked();
        engine::GameObject& target = *targets[Uniform(0, static_cast<int>(targets.size()) - 1)];
        engine::Vector2 at = engine::RectTransform::ScreenRectOf(target).center();
        runtime->input().TouchDown(0, at.x, at.y);
        StepChecked();
        for (int moves = Uniform(0, 3); moves > 0; --moves) {
            at += engine::Vector2(Uniform(-60, 60), Uniform(-60, 60));
            runtime->input().TouchMove(0, at.x, at.y);
            StepChecked(Uniform(1, 20));
        }
        runtime->input().TouchUp(0, at.x, at.y);
        StepChecked();
    }

    void Press(engine::KeyCode key) {
        runtime->input().KeyDown(key);
        StepChecked();
        runtime->input().KeyUp(key);
        StepChecked();
    }

    void ToggleSteering() {
        constexpr engine::KeyCode kKeys[] = {engine::KeyCode::UpArrow, engine::KeyCode::DownArrow,
                                             engine::KeyCode::LeftArrow,
                                             engine::KeyCode::RightArrow, engine::KeyCode::Space};
        engine::KeyCode key = kKeys[Uniform(0, 4)];
        bool& held = held_[static_cast<int>(key)];
        if (held)
            runtime->input().KeyUp(key);
        else
            runtime->input().KeyDown(key);
        held = !held;
        StepChecked();
    }

    // Frames with the checks after each.
    void StepChecked(int frames = 1) {
        for (int i = 0; i < frames && !HasFatalFailure(); ++i) {
            Step(1, kFrame);
            playedSeconds_ += kFrame;
            CheckScreens();
        }
    }

    void CheckScreens() {
        bool failMenu = Shown("FailMenu/Menu"), pausePanel = Shown("PausePanel/Panel"),
             endPopup = Shown("EndPopup/Popup");
        ASSERT_FALSE(failMenu && pausePanel) << Where();
        ASSERT_FALSE(failMenu && endPopup) << Where();
        sawFailMenu_ |= failMenu;
        sawPausePanel_ |= pausePanel;
        sawEndPopup_ |= endPopup;
        // Time stands still only under a screen that says why and offers a way on. A screen on
        // its way in or out has nothing to press for a moment; a player left waiting for longer
        // than any of them is stuck.
        bool holdingScreen = failMenu || pausePanel || endPopup || Shown("ControlsPanel/Panel") ||
                             Shown("DesktopOverlays/OptionsPanel/Panel");
        bool stuck = engine().clock().timeScale() == 0 &&
                     !engine::Platform::Current().alert().IsOpen() &&
                     (!holdingScreen || Pressable().empty());
        stuckFor_ = stuck ? stuckFor_ + kFrame : 0;
        ASSERT_LT(stuckFor_, kLongestWait) << "time stopped with nothing to press " << Where();
    }

    std::string Where() const {
        return "after " + std::to_string(playedSeconds_) + " s in " +
               engine::SceneManager::GetActiveScene().name();
    }

    int Uniform(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }

    double playedSeconds_ = 0;
    double stuckFor_ = 0;
    bool sawFailMenu_ = false, sawPausePanel_ = false, sawEndPopup_ = false;
    bool held_[engine::kKeyCodeCount] = {};
    std::mt19937 random_;
};

TEST_P(RandomPlayTest, NeverStrandsThePlayer) {
    while (playedSeconds_ < GetParam().seconds && !HasFatalFailure()) {
        Act();
        // Mostly quick presses one after another, which find the moments a screen changes
        // hands, and now and then a while to watch.
        StepChecked(Uniform(0, 99) < 60 ? Uniform(0, 8) : Uniform(10, 120));
    }
    std::vector<std::string> errors = log.Errors();
    EXPECT_TRUE(errors.empty()) << errors.front();
    // A walk that never got this far proves little: then another seed.
    EXPECT_TRUE(sawPausePanel_ && sawFailMenu_ && sawEndPopup_)
        << "pause panel " << sawPausePanel_ << ", fail menu " << sawFailMenu_ << ", end popup "
        << sawEndPopup_;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, RandomPlayTest,
    ::testing::Values(RandomPlay{"Level1", "complete", 33},
                      RandomPlay{"Level2", "fail", 2, 150, false, {1280, 720}, true},
                      RandomPlay{"Level3", "never", 15},
                      RandomPlay{"Menu", "complete", 9, 300, true, {1280, 720}, true},
                      RandomPlay{"Level2", "complete", 14, 300, true, {720, 1280}, true}));

}  // namespace
