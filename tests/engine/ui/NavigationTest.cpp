// The keyboard's and controllers' way through the interface: the focus found and moved with the
// arrows, the d-pad, the stick and Tab, pressed with Enter or A, the screens' back actions, and
// the keys the interface used kept from the game.

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/BackAction.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

#include <deque>
#include <map>
#include <string>

using namespace engine;

namespace {

// Counts, from an Update, the frames in which the game still saw a key go down.
class KeyProbe : public Behaviour {
public:
    void Update() override {
        for (KeyCode key :
             {KeyCode::Escape, KeyCode::Return, KeyCode::LeftArrow, KeyCode::DownArrow})
            if (Input::GetKeyDown(key)) ++seen[key];
    }
    std::map<KeyCode, int> seen;
};

class NavigationTest : public testing_support::UiTest {
protected:
    NavigationTest() {
        canvas = MakeCanvas();
        probe = Create("Probe")->AddComponent<KeyProbe>();
    }

    Button* MakeButton(const char* name, Rect rect, GameObject* parent = nullptr) {
        Image* face = MakeWidget(parent ? parent : canvas, name, rect);
        auto* button = face->gameObject().AddComponent<Button>();
        button->onClick.AddListener([this, name] { ++clicks[name]; });
        buttons[name] = button;
        return button;
    }

    // A menu of five buttons (100 x 40):
    //      Play          Options
    //      Controls      (Hidden, inactive)
    //      Quit
    //                                    Help
    void MakeMenu() {
        MakeButton("Play", {100, 400, 100, 40});
        MakeButton("Options", {300, 400, 100, 40});
        MakeButton("Controls", {100, 300, 100, 40});
        MakeButton("Quit", {100, 200, 100, 40});
        MakeButton("Help", {600, 150, 100, 40});
        MakeButton("Hidden", {300, 300, 100, 40})->gameObject().SetActive(false);
    }

    void Press(KeyCode key) {
        input.KeyDown(key);
        Step();
        input.KeyUp(key);
        Step();
    }
    std::string Focused() const {
        Selectable* focused = events.selected();
        return focused ? focused->gameObject().name() : "";
    }
    void Focus(const std::string& name) { events.SetSelected(buttons.at(name)); }

    GameObject* canvas;
    KeyProbe* probe;
    std::map<std::string, Button*> buttons;
    std::map<std::string, int> clicks;
};

TEST_F(NavigationTest, TheFirstKeyShowsTheFocusOnTheFirstControlAndPressesNothing) {
    MakeMenu();
    Step();
    EXPECT_FALSE(events.focusVisible());
    for (KeyCode key : {KeyCode::Return, KeyCode::DownArrow, KeyCode::Tab, KeyCode::PadA}) {
        SCOPED_TRACE(KeyName(key));
        events.SetSelected(nullptr);
        Press(key);
        EXPECT_TRUE(events.focusVisible());
        EXPECT_EQ(Focused(), "Play");  // top left: first in reading order
        EXPECT_TRUE(clicks.empty());
        EXPECT_TRUE(buttons["Play"]->IsFocused());
    }
    Press(KeyCode::Return);
    EXPECT_EQ(clicks["Play"], 1);
    Press(KeyCode::PadA);
    EXPECT_EQ(clicks["Play"], 2);
}

TEST_F(NavigationTest, ArrowsMoveToTheNearestControlThatWay) {
    MakeMenu();
    struct Case {
        const char* from;
        MoveDirection direction;
        const char* to;  // "" when nothing is that way: the focus stays
    };
    const Case cases[] = {
        {"Play", MoveDirection::Down, "Controls"},
        {"Play", MoveDirection::Right, "Options"},
        {"Play", MoveDirection::Up, ""},
        {"Play", MoveDirection::Left, ""},
        {"Controls", MoveDirection::Down, "Quit"},
        {"Controls", MoveDirection::Up, "Play"},
        // Nothing straight that way: the nearest, counting the distance aside twice.
        {"Controls", MoveDirection::Right, "Options"},
        {"Options", MoveDirection::Down, "Controls"},
        {"Options", MoveDirection::Left, "Play"},
        {"Help", MoveDirection::Left, "Quit"},
        {"Help", MoveDirection::Up, "Options"},
        // Help is lower, but by less than a quarter of how far it is to the side.
        {"Quit", MoveDirection::Down, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + (*c.to ? c.to : "nowhere"));
        Focus(c.from);
        bool moved = events.MoveFocus(c.direction);
        EXPECT_EQ(moved, *c.to != '\0');
        EXPECT_EQ(Focused(), *c.to ? c.to : c.from);
    }
}

TEST_F(NavigationTest, TheKeysAndTheControllerMoveAndPressAlike) {
    MakeMenu();
    Focus("Play");
    Press(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), "Controls");
    Press(KeyCode::PadDown);
    EXPECT_EQ(Focused(), "Quit");
    Press(KeyCode::PadUp);
    input.SetStick(StickAxis::LeftY, 0.9f);  // the stick pushed up: one step, then held
    Step(10);
    input.SetStick(StickAxis::LeftY, 0);
    Step();
    EXPECT_EQ(Focused(), "Play");
    Press(KeyCode::PadA);
    EXPECT_EQ(clicks["Play"], 1);
}

TEST_F(NavigationTest, AHeldArrowStepsAgainAfterADelay) {
    std::deque<std::string> names;
    for (int i = 0; i < 8; ++i) {
        std::string name = "Row" + std::to_string(i);
        MakeButton(names.emplace_back(name).c_str(), {100, 550.0f - 60 * i, 100, 40});
    }
    Focus("Row0");
    input.KeyDown(KeyCode::DownArrow);
    Step();
    EXPECT_EQ(Focused(), "Row1");
    StepSeconds(0.4);
    EXPECT_EQ(Focused(), "Row1");
    StepSeconds(0.1);  // 0.45 s: the first repeat
    EXPECT_EQ(Focused(), "Row2");
    StepSeconds(0.25);  // then one every 0.12 s
    EXPECT_EQ(Focused(), "Row4");
    input.KeyUp(KeyCode::DownArrow);
    StepSeconds(1);
    EXPECT_EQ(Focused(), "Row4");
}

TEST_F(NavigationTest, TabGoesThroughTheScreensOrderAndWraps) {
    MakeMenu();
    Focus("Play");
    std::vector<std::string> order;
    for (int i = 0; i < 6; ++i) {
        Press(KeyCode::Tab);
        order.push_back(Focused());
    }
    // Reading order: top to bottom, then left to right; the inactive button is not reached.
    EXPECT_EQ(order,
              (std::vector<std::string>{"Options", "Controls", "Quit", "Help", "Play", "Options"}));
    input.KeyDown(KeyCode::LeftShift);
    Press(KeyCode::Tab);
    EXPECT_EQ(Focused(), "Play");
    Press(KeyCode::Tab);
    EXPECT_EQ(Focused(), "Help");
    input.KeyUp(KeyCode::LeftShift);
    // A screen's own order comes first.
    buttons["Quit"]->navigationOrder = -1;
    buttons["Help"]->navigationOrder = 1;
    Focus("Help");
    Press(KeyCode::Tab);
    EXPECT_EQ(Focused(), "Quit");
    Press(KeyCode::Tab);
    EXPECT_EQ(Focused(), "Play");
}

TEST_F(NavigationTest, AControlsNavigationLimitsWhereTheArrowsTakeIt) {
    MakeMenu();
    // One axis only: the other arrows are left to the screen (a carousel on left and right).
    buttons["Play"]->navigation = Selectable::Navigation::Vertical;
    Focus("Play");
    Press(KeyCode::RightArrow);
    EXPECT_EQ(Focused(), "Play");
    Press(KeyCode::LeftArrow);
    EXPECT_EQ(probe->seen[KeyCode::LeftArrow], 1)
        << "an arrow the focus did not use reaches the game";
    Press(KeyCode::DownArrow);
    EXPECT_EQ(probe->seen[KeyCode::DownArrow], 0) << "an arrow that moved the focus does not";
    EXPECT_EQ(Focused(), "Controls");
    // Named neighbours, and nothing where none is named.
    Button* controls = buttons["Controls"];
    controls->navigation = Selectable::Navigation::Explicit;
    controls->selectOnRight = buttons["Options"];
    EXPECT_TRUE(events.MoveFocus(MoveDirection::Right));
    EXPECT_EQ(Focused(), "Options");
    Focus("Controls");
    EXPECT_FALSE(events.MoveFocus(MoveDirection::Down));
    // Never focused, by arrows or Tab: Right goes past it to Help.
    buttons["Options"]->navigation = Selectable::Navigation::None;
    Focus("Play");
    buttons["Play"]->navigation = Selectable::Navigation::Automatic;
    EXPECT_TRUE(events.MoveFocus(MoveDirection::Right));
    EXPECT_EQ(Focused(), "Help");
    for (int i = 0; i < 5; ++i) {
        events.TabFocus();
        EXPECT_NE(Focused(), "Options");
    }
}

// A screen whose controls leave the keyboard's arrows to the game (a carousel stepped with all
// four) is still gone through with the d-pad and Tab; the arrows reach the game whether the
// focus is shown or not, and a control that takes them back has them again.
TEST_F(NavigationTest, AControlCanLeaveTheKeyboardsArrowsToTheGame) {
    MakeMenu();
    for (auto& [name, button] : buttons) button->keyboardArrows = false;
    Press(KeyCode::DownArrow);
    EXPECT_EQ(probe->seen[KeyCode::DownArrow], 1);
    EXPECT_FALSE(events.focusVisible()) << "the arrow did not show the focus either";
    Press(KeyCode::PadDown);
    EXPECT_EQ(Focused(), "Play");
    Press(KeyCode::PadDown);
    EXPECT_EQ(Focused(), "Controls");
    Press(KeyCode::DownArrow);
    Press(KeyCode::LeftArrow);
    EXPECT_EQ(Focused(), "Controls");
    EXPECT_EQ(probe->seen[KeyCode::DownArrow], 2);
    EXPECT_EQ(probe->seen[KeyCode::LeftArrow], 1);
    Press(KeyCode::Tab);
    EXPECT_EQ(Focused(), "Quit");
    Focus("Controls");
    buttons["Controls"]->keyboardArrows = true;
    Press(KeyCode::DownArrow);
    EXPECT_EQ(probe->seen[KeyCode::DownArrow], 2) << "taken by the focus again";
    EXPECT_EQ(Focused(), "Quit");
}

TEST_F(NavigationTest, OnlyWhatAPointerCouldPressTakesTheFocus) {
    MakeMenu();
    // A screen in front, with a backdrop over the whole menu and one button of its own.
    GameObject* front = MakeCanvas(10);
    MakeWidget(front, "Backdrop", {0, 0, 800, 600});
    MakeButton("Close", {350, 100, 100, 40}, front);
    Press(KeyCode::Tab);
    EXPECT_EQ(Focused(), "Close");
    for (MoveDirection direction : {MoveDirection::Up, MoveDirection::Left})
        EXPECT_FALSE(events.MoveFocus(direction));
    Press(KeyCode::Tab);
    EXPECT_EQ(Focused(), "Close");
    // The screen closes: the focus goes to what is in front now.
    front->SetActive(false);
    Step();
    EXPECT_EQ(Focused(), "Play");
    // A faded-out group, a group that is not interactable and a disabled button are passed by.
    auto* group = buttons["Options"]->gameObject().AddComponent<CanvasGroup>();
    group->alpha = 0;
    buttons["Controls"]->interactable = false;
    Press(KeyCode::Tab);
    EXPECT_EQ(Focused(), "Quit");
    group->alpha = 1;
    group->interactable = false;
    Focus("Play");
    EXPECT_TRUE(events.MoveFocus(MoveDirection::Right));
    EXPECT_EQ(Focused(), "Help");
}

TEST_F(NavigationTest, TheFocusIsARingOverTheControlUntilAPointerPresses) {
    MakeMenu();
    Focus("Play");
    Step();
    auto ring = [this](const char* name) -> Image* {
        Transform* frame = buttons[name]->transform().Find("Focus Frame");
        return frame && frame->gameObject().activeInHierarchy()
                   ? frame->gameObject().GetComponent<Image>()
                   : nullptr;
    };
    ASSERT_NE(ring("Play"), nullptr);
    EXPECT_EQ(ring("Play")->sprite, "outline");
    EXPECT_FALSE(ring("Play")->raycastTarget);
    Rect around = ring("Play")->ScreenRect();
    EXPECT_LT(around.x, 100);
    EXPECT_GT(around.x + around.width, 200);
    EXPECT_EQ(buttons["Play"]->state(), Selectable::State::Highlighted);
    Press(KeyCode::RightArrow);
    EXPECT_EQ(ring("Play"), nullptr);
    EXPECT_NE(ring("Options"), nullptr);
    // A tap clicks as before and hides the focus; the next key shows it where it was.
    Tap(150, 220);
    EXPECT_EQ(clicks["Quit"], 1);
    EXPECT_FALSE(events.focusVisible());
    EXPECT_EQ(ring("Options"), nullptr);
    EXPECT_EQ(buttons["Options"]->state(), Selectable::State::Normal);
    Press(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), "Options");
    EXPECT_NE(ring("Options"), nullptr);
}

TEST_F(NavigationTest, EnterFlipsAToggleAndTheArrowsStepASlider) {
    Image* toggleFace = MakeWidget(canvas, "Music on", {100, 400, 100, 40});
    auto* toggle = toggleFace->gameObject().AddComponent<Toggle>();
    Image* track = MakeWidget(canvas, "Volume", {100, 300, 300, 40});
    auto* slider = track->gameObject().AddComponent<Slider>();
    slider->maxValue = 100;
    slider->wholeNumbers = true;
    slider->SetValue(50);
    events.SetSelected(toggle);
    Press(KeyCode::Return);
    EXPECT_TRUE(toggle->isOn());
    Press(KeyCode::PadA);
    EXPECT_FALSE(toggle->isOn());
    Press(KeyCode::DownArrow);
    EXPECT_EQ(events.selected(), slider);
    struct SliderStep {
        KeyCode key;
        float value;
    };
    for (const auto& [key, value] :
         {SliderStep{KeyCode::RightArrow, 60}, SliderStep{KeyCode::RightArrow, 70},
          SliderStep{KeyCode::PadLeft, 60}, SliderStep{KeyCode::LeftArrow, 50}}) {
        Press(key);
        EXPECT_EQ(slider->value(), value);
    }
    slider->direction = Slider::Direction::RightToLeft;
    Press(KeyCode::LeftArrow);
    EXPECT_EQ(slider->value(), 60);
    Press(KeyCode::UpArrow);  // across its axis the arrows move the focus on
    EXPECT_EQ(events.selected(), toggle);
}

TEST_F(NavigationTest, BackRunsTheScreenInFrontAndTheGameDoesNotSeeTheKey) {
    MakeMenu();
    int menuBacks = 0, panelBacks = 0;
    auto* menuBack = canvas->AddComponent<BackAction>();
    menuBack->onBack.AddListener([&menuBacks] { ++menuBacks; });
    GameObject* panel = MakeCanvas(10);
    MakeWidget(panel, "Backdrop", {0, 0, 800, 600});
    Button* hiddenDone = MakeButton("Done", {200, 100, 100, 40}, panel);
    hiddenDone->gameObject().SetActive(false);
    MakeButton("Back", {350, 100, 100, 40}, panel);
    auto* panelBack = panel->AddComponent<BackAction>();
    panelBack->buttons = {hiddenDone, buttons["Back"]};
    panelBack->onBack.AddListener([&panelBacks] { ++panelBacks; });

    Press(KeyCode::Escape);
    EXPECT_EQ(probe->seen[KeyCode::Escape], 0);
    // The first button that can be pressed, then the calls; the screen behind stays.
    EXPECT_EQ(clicks["Back"], 1);
    EXPECT_EQ(clicks["Done"], 0);
    EXPECT_EQ(panelBacks, 1);
    EXPECT_EQ(menuBacks, 0);

    panel->SetActive(false);
    Press(KeyCode::PadB);
    EXPECT_EQ(menuBacks, 1);
    // Keys a screen does not listen to, or no screen to go back from, reach the game.
    menuBack->keys = {KeyCode::PadB};
    Press(KeyCode::Escape);
    EXPECT_EQ(probe->seen[KeyCode::Escape], 1);
    EXPECT_EQ(menuBacks, 1);
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->interactable = false;
    EXPECT_FALSE(events.GoBack(KeyCode::PadB));
    group->interactable = true;
    EXPECT_TRUE(events.GoBack(KeyCode::PadB));
}

TEST_F(NavigationTest, KeysWithNothingToFocusReachTheGame) {
    // A flight screen: its one button keeps out of the focus.
    MakeButton("Pause", {700, 500, 60, 60})->navigation = Selectable::Navigation::None;
    for (KeyCode key : {KeyCode::Return, KeyCode::DownArrow, KeyCode::Escape}) {
        Press(key);
        EXPECT_EQ(probe->seen[key], 1) << KeyName(key);
    }
    EXPECT_FALSE(events.focusVisible());
    EXPECT_EQ(events.selected(), nullptr);
    EXPECT_TRUE(clicks.empty());
}

}  // namespace
