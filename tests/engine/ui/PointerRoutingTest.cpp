// Which widget hears a pointer: the topmost one that catches it, its handlers up the hierarchy,
// drags, clicks, and the things that let pointers through or make controls ignore them.

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiFixture.h"

#include <gmock/gmock.h>

#include <fmt/format.h>

using namespace engine;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The shared log of what widgets received, in order. Recorders and the button's listener append to
// it, and tests compare it as text. It is global and outlives a test, so the RoutingTest
// constructor empties it; a test with several stages also clears it between them.
std::vector<std::string> heard;

class PointerRecorder : public Behaviour,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
  public:
    // When set, the press handler switches off the drag threshold for that pointer, which it can
    // do because the event data is passed by reference.
    bool dragAtOnce = false;
    void OnPointerDown(PointerEventData& data) override {
        Note("down", data);
        if (dragAtOnce) data.useDragThreshold = false;
    }
    void OnPointerUp(PointerEventData& data) override { Note("up", data); }
    void OnPointerClick(PointerEventData& data) override { Note("click", data); }
    void OnBeginDrag(PointerEventData& data) override { Note("begin", data); }
    void OnDrag(PointerEventData& data) override { Note("drag", data); }
    void OnEndDrag(PointerEventData& data) override { Note("end", data); }

  private:
    // Writes object, event, pointer id and position, as in "Front.down 0 150,150". The name is
    // that of the object holding the recorder, which need not be the graphic that was hit.
    void Note(const char* what, const PointerEventData& data) {
        heard.push_back(fmt::format("{}.{} {} {},{}", gameObject().name(), what, data.pointerId,
                                    data.position.x, data.position.y));
    }
};

// Back covers 0 to 200 and Front 100 to 300 on both axes. So (150, 150) lies in both, (50, 50) in
// Back alone and (250, 250) in Front alone; the tests pick their points by this.
class RoutingTest : public testing_support::UiTest {
  protected:
    RoutingTest() {
        heard.clear();
        canvas = MakeCanvas();
        // Two overlapping panels: Front is drawn after Back, so it is on top where they meet.
        back = MakeWidget(canvas, "Back", {0, 0, 200, 200});
        front = MakeWidget(canvas, "Front", {100, 100, 200, 200});
        back->gameObject().AddComponent<PointerRecorder>();
        front->gameObject().AddComponent<PointerRecorder>();
        Step();
    }
    GameObject* canvas;
    Image* back;
    Image* front;
};

// Press and release on the same widget also give a click, after the release. The second tap uses
// finger 2 to show that the touch id arrives as pointerId.
TEST_F(RoutingTest, PressAndReleaseGoToTheTopmostWidget) {
    Tap(150, 150);
    EXPECT_THAT(heard,
                ElementsAre("Front.down 0 150,150", "Front.up 0 150,150", "Front.click 0 150,150"));
    heard.clear();
    Tap(50, 50, 2);
    EXPECT_THAT(heard, ElementsAre("Back.down 2 50,50", "Back.up 2 50,50", "Back.click 2 50,50"));
}

// Sibling order decides within one canvas, and sortingOrder decides between canvases: the popup's
// 5 beats the first canvas's 0.
TEST_F(RoutingTest, LaterSiblingAndHigherCanvasAreOnTop) {
    front->transform().SetSiblingIndex(0);  // now drawn first, under Back
    Tap(150, 150);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0], "Back.down 0 150,150");

    heard.clear();
    GameObject* popup = MakeCanvas(5);
    MakeWidget(popup, "Popup", {0, 0, 800, 600})->gameObject().AddComponent<PointerRecorder>();
    Tap(150, 150);
    EXPECT_EQ(heard[0], "Popup.down 0 150,150");
}

// The label covers 110 to 160 and has no recorder. It catches the pointer, and the events go to
// its parent, the nearest object with handlers.
TEST_F(RoutingTest, HandlerAboveTheGraphicHearsIt) {
    Image* label = MakeWidget(&front->gameObject(), "Label", {10, 10, 50, 50});
    Tap(115, 115);
    EXPECT_THAT(heard,
                ElementsAre("Front.down 0 115,115", "Front.up 0 115,115", "Front.click 0 115,115"));
    EXPECT_EQ(events.RaycastTopmost({115, 115}), label);
}

TEST_F(RoutingTest, WhatLetsPointersThrough) {
    front->raycastTarget = false;
    Tap(150, 150);
    EXPECT_EQ(heard.front(), "Back.down 0 150,150");

    heard.clear();
    // Restored so that the canvas group is the only thing letting the pointer through in this
    // stage.
    front->raycastTarget = true;
    front->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap(150, 150);
    EXPECT_EQ(heard.front(), "Back.down 0 150,150");

    heard.clear();
    front->gameObject().SetActive(false);
    // Back's recorder stays enabled, but without a graphic to hit no event reaches it.
    back->SetEnabled(false);  // a disabled graphic catches nothing
    Tap(150, 150);
    EXPECT_THAT(heard, IsEmpty());
}

// Five pixels from the press do not start a drag and fifteen do. The frame that starts it sends
// begin and drag at the same position. On release, up comes before end, and there is no click
// after a drag. Each move gets its own frame so that it is handled separately.
TEST_F(RoutingTest, DragStartsPastTheThresholdAndStaysWithThePressedWidget) {
    input.TouchDown(0, 150, 150);
    Step();
    input.TouchMove(0, 155, 150);  // under the threshold
    Step();
    input.TouchMove(0, 165, 150);
    Step();
    input.TouchMove(0, 400, 400);  // off the widget: the drag stays with it
    Step();
    input.TouchUp(0, 400, 400);
    Step();
    EXPECT_THAT(heard,
                ElementsAre("Front.down 0 150,150", "Front.begin 0 165,150", "Front.drag 0 165,150",
                            "Front.drag 0 400,400", "Front.up 0 400,400", "Front.end 0 400,400"));
}

// A single pixel is enough once the press handler has cleared useDragThreshold.
TEST_F(RoutingTest, PressHandlerCanAskForDragsFromTheFirstMovement) {
    front->GetComponent<PointerRecorder>()->dragAtOnce = true;
    input.TouchDown(0, 150, 150);
    Step();
    input.TouchMove(0, 151, 150);
    Step();
    EXPECT_THAT(heard, ElementsAre("Front.down 0 150,150", "Front.begin 0 151,150",
                                   "Front.drag 0 151,150"));
}

// Both fingers go down in one frame and lift in the opposite order, so each click must be matched
// to its own finger's press.
TEST_F(RoutingTest, EachFingerIsRoutedOnItsOwn) {
    input.TouchDown(0, 50, 50);
    input.TouchDown(1, 250, 250);
    Step();
    input.TouchUp(1, 250, 250);
    Step();
    input.TouchUp(0, 50, 50);
    Step();
    EXPECT_THAT(heard,
                ElementsAre("Back.down 0 50,50", "Front.down 1 250,250", "Front.up 1 250,250",
                            "Front.click 1 250,250", "Back.up 0 50,50", "Back.click 0 50,50"));
}

// Without an argument the query is about the mouse; with one it is about that touch. The point
// (700, 500) is inside the canvas but on no widget, so the canvas alone does not count.
TEST_F(RoutingTest, PointerOverTheInterfaceTest) {
    input.MouseMoveTo(150, 150);
    input.TouchDown(4, 700, 500);
    Step();
    EXPECT_TRUE(events.IsPointerOverGameObject());
    EXPECT_FALSE(events.IsPointerOverGameObject(4));
    EXPECT_FALSE(events.IsPointerOverGameObject(9));  // no such finger
    input.TouchMove(4, 50, 50);
    input.MouseMoveTo(600, 500);
    Step();
    EXPECT_TRUE(events.IsPointerOverGameObject(4));
    EXPECT_FALSE(events.IsPointerOverGameObject());
}

// --- controls that are not interactable ---

class InteractableTest : public RoutingTest {
  protected:
    InteractableTest() {
        button = MakeWidget<Button>(canvas, "Play", {400, 300, 100, 50});
        // MakeWidget adds only the Button here, and the pointer needs a graphic to hit. The button
        // lies clear of Back and Front, so their recorders stay silent when it is tapped.
        button->gameObject().AddComponent<Image>();
        button->onClick.AddListener([] { heard.push_back("clicked"); });
        Step();
    }
    Button* button;
};

TEST_F(InteractableTest, ClickReachesAnInteractableButton) {
    Tap(450, 320);
    EXPECT_THAT(heard, ElementsAre("clicked"));
}

TEST_F(InteractableTest, ButtonThatIsNotInteractableSwallowsTheClick) {
    button->interactable = false;
    Tap(450, 320);
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_EQ(button->state(), Selectable::State::Disabled);
}

// The group acts on controls below it, and setting it back to interactable revives the same
// button.
TEST_F(InteractableTest, CanvasGroupThatIsNotInteractableSwitchesOffItsControls) {
    // With no RectTransform the panel fills the canvas, so the button keeps its place under (450,
    // 320) after moving into it.
    GameObject* panel = Create("Menu panel");
    panel->SetParent(canvas, false);
    auto* group = panel->AddComponent<CanvasGroup>();
    button->gameObject().SetParent(panel, false);
    group->interactable = false;
    Tap(450, 320);
    EXPECT_THAT(heard, IsEmpty());
    group->interactable = true;
    Tap(450, 320);
    EXPECT_THAT(heard, ElementsAre("clicked"));
}

// The group sits on the button's own object, and once disabled its interactable flag is ignored.
TEST_F(InteractableTest, DisabledGroupDoesNotCount) {
    auto* group = button->gameObject().AddComponent<CanvasGroup>();
    group->interactable = false;
    group->SetEnabled(false);
    Tap(450, 320);
    EXPECT_THAT(heard, ElementsAre("clicked"));
}

// Derives from EngineTest because UiTest already adds the modules in the working order, input
// before events.
class WrongModuleOrderTest : public testing_support::EngineTest {
  protected:
    WrongModuleOrderTest() {
        engine->AddModule(events);
        engine->AddModule(input);
    }
    // The modules are members of this class and are destroyed before the base class, so they must
    // leave the engine here while they still exist.
    ~WrongModuleOrderTest() override {
        engine->RemoveModule(input);
        engine->RemoveModule(events);
    }
    InputSystem input;
    EventSystem events;
};

// Three frames run with the wrong order, and the message must not repeat with each one.
TEST_F(WrongModuleOrderTest, IsReportedOnce) {
    Step(3);
    EXPECT_EQ(log.Count("add the InputSystem module before the EventSystem"), 1);
}

}  // namespace
