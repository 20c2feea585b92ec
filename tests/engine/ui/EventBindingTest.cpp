// Events bound by name in scene files: a click reaching the bound method, bad bindings
// refused at load, values passed on, listeners added in code.

#include "engine/core/EventBinding.h"
#include "engine/core/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

#include <gmock/gmock.h>

#include <fmt/format.h>

using namespace engine;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Loads small scenes, written as JSON to a temporary folder, in which a control's event names an
// object id, a component type and a method, and checks which methods run. The receivers write each
// call into this journal, which the tests share and the fixture clears before each one. Types are
// registered first, then the files are written and the scene is loaded, which is when the names
// are resolved; only then does a tap, a press or a new value fire the event. Bad names must
// therefore fail during the load, not at the click.
std::vector<std::string> journal;

// Offers one method for each kind of argument a binding can meet here: none, int, string, bool and
// float. Every method leaves a line with the value it got, so the journal shows both the order of
// the calls and how the arguments were converted.
class Receiver : public Behaviour {
  public:
    virtual void OnClicked() { journal.push_back("OnClicked"); }
    void Count(int n) { journal.push_back(fmt::format("Count {}", n)); }
    void Rename(const std::string& name) { journal.push_back("Rename " + name); }
    void Switch(bool on) { journal.push_back(std::string("Switch ") + BoolText(on)); }
    void Level(float value) { journal.push_back(fmt::format("Level {}", value)); }
    // Adds the object's name, so that the clone test can tell which of several receivers was
    // called.
    void Greet() { journal.push_back("Greet from " + gameObject().name()); }

    static void Reflect(TypeBuilder<Receiver>& type) {
        // Scene files can bind only to the names listed here. A new method has to be added to this
        // chain before a scene can call it.
        type.Method("OnClicked", &Receiver::OnClicked)
            .Method("Count", &Receiver::Count)
            .Method("Rename", &Receiver::Rename)
            .Method("Switch", &Receiver::Switch)
            .Method("Level", &Receiver::Level)
            .Method("Greet", &Receiver::Greet);
    }
};

// Has no Reflect of its own. It is registered with Receiver as its base, and bindings reach it
// through Receiver's method list.
class LoudReceiver : public Receiver {
  public:
    void OnClicked() override { journal.push_back("LoudReceiver.OnClicked"); }
};

// A menu with one button at (100, 100)-(300, 180) whose onClick is `onClick`, and the
// receivers on object 3 ("Menu").
std::string MenuScene(const std::string& onClick, const std::string& menuType = "Receiver") {
    // `onClick` is pasted in as raw JSON, so it has to be a complete value, while `menuType` lands
    // between quotes. Constant pixel size and zero anchors and pivot make layout units equal
    // screen pixels, so the tests can tap at fixed coordinates.
    return R"({"objects": [
      {"id": 1, "name": "Canvas", "components": [{"type": "Canvas", "scaleMode": "ConstantPixelSize"}],
       "children": [{"id": 2, "name": "PlayButton", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [100, 100], "sizeDelta": [200, 80]},
         {"type": "Image"},
         {"type": "Button", "onClick": )" +
           onClick + R"(}]}]},
      {"id": 3, "name": "Menu", "components": [{"type": ")" +
           menuType + R"("}]}]})";
}

class EventBindingTest : public testing_support::UiTest {
  protected:
    EventBindingTest() {
        journal.clear();
        engine->types().Add<Receiver>("Receiver");
        // The second type argument names the base, which lets a binding that asks for a "Receiver"
        // accept a LoudReceiver.
        engine->types().Add<LoudReceiver, Receiver>("LoudReceiver");
        WriteFile("build.json", R"({"scenes": ["Menu"]})");
    }
    void LoadMenu(const std::string& onClick, const std::string& menuType = "Receiver") {
        // The files have to be on disk before LoadNow reads them, and the types registered in the
        // constructor before their names are looked up.
        WriteFile("scenes/Menu.json", MenuScene(onClick, menuType));
        engine->scenes().SetContent(TempDir());
        engine->scenes().LoadNow("Menu");
        // Runs a frame, so that the loaded objects have been through an update before any input
        // arrives.
        Step();
    }
};

TEST_F(EventBindingTest, ClickOnTheButtonRunsTheBoundMethodsInOrder) {
    LoadMenu(R"([{"target": 3, "component": "Receiver", "method": "OnClicked"},
                 {"target": 3, "component": "Receiver", "method": "Count", "argument": 7},
                 {"target": 3, "component": "Receiver", "method": "Rename", "argument": "Ada"}])");
    Tap(150, 120);
    // The JSON argument is turned into the type the method takes: 7 as an int for Count, "Ada" as
    // a string for Rename.
    EXPECT_THAT(journal, ElementsAre("OnClicked", "Count 7", "Rename Ada"));
}

TEST_F(EventBindingTest, ClickWithTheMouseOnTheDesktop) {
    LoadMenu(R"([{"target": 3, "component": "Receiver", "method": "OnClicked"}])");
    // Close to the far corner of the button, which ends at (300, 180).
    input.MouseMoveTo(290, 170);
    input.MouseButtonDown(0);
    // The press and the release fall into separate frames, as they do with a real mouse.
    Step();
    input.MouseButtonUp(0);
    Step();
    EXPECT_THAT(journal, ElementsAre("OnClicked"));
}

TEST_F(EventBindingTest, PressOutsideTheButtonOrReleaseElsewhereIsNoClick) {
    LoadMenu(R"([{"target": 3, "component": "Receiver", "method": "OnClicked"}])");
    Tap(350, 120);  // beside it
    // This press starts inside the button but is released at (500, 500). A click needs both ends
    // on the button, so nothing runs.
    input.TouchDown(0, 150, 120);
    Step();
    input.TouchMove(0, 500, 500);
    input.TouchUp(0, 500, 500);
    Step();
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventBindingTest, TheMostDerivedOverrideRuns) {
    // The object carries a LoudReceiver while the binding still says "Receiver". The call goes
    // through a pointer to the virtual Receiver::OnClicked, so the override runs.
    LoadMenu(R"([{"target": 3, "component": "Receiver", "method": "OnClicked"}])", "LoudReceiver");
    Tap(150, 120);
    EXPECT_THAT(journal, ElementsAre("LoudReceiver.OnClicked"));
}

TEST_F(EventBindingTest, ListenersAddedInCodeRunAfterTheBoundCalls) {
    LoadMenu(R"([{"target": 3, "component": "Receiver", "method": "OnClicked"}])");
    auto* button = FindObjectOfType<Button>();
    auto id = button->onClick.AddListener([] { journal.push_back("listener"); });
    Tap(150, 120);
    // The id returned by AddListener removes just this listener. The bound call stays, so the
    // second tap adds a single "OnClicked".
    button->onClick.RemoveListener(id);
    Tap(150, 120);
    EXPECT_THAT(journal, ElementsAre("OnClicked", "listener", "OnClicked"));
}

TEST_F(EventBindingTest, CallToADestroyedTargetIsSkipped) {
    LoadMenu(R"([{"target": 3, "component": "Receiver", "method": "OnClicked"}])");
    Destroy(GameObject::Find("Menu"));
    // Lets the destruction finish. The button still holds its bound call, whose target is now
    // gone, and the tap must pass over it without running anything.
    Step();
    Tap(150, 120);
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventBindingTest, CloneCallsIntoItselfAndOutsideAsBefore) {
    // Object 3 lies inside the popup that gets cloned, object 4 outside it. In the clone, the call
    // to 3 must move to the copy's own child, while the call to 4 must still reach the original.
    WriteFile("scenes/Menu.json", R"({"objects": [
      {"id": 1, "name": "Popup", "components": [{"type": "Canvas"}], "children": [
        {"id": 2, "name": "Ok", "components": [{"type": "Image"}, {"type": "Button", "onClick": [
          {"target": 3, "component": "Receiver", "method": "Greet"},
          {"target": 4, "component": "Receiver", "method": "Greet"}]}]},
        {"id": 3, "name": "Inside", "components": [{"type": "Receiver"}]}]},
      {"id": 4, "name": "Outside", "components": [{"type": "Receiver"}]}]})");
    engine->scenes().SetContent(TempDir());
    engine->scenes().LoadNow("Menu");
    GameObject* copy = Instantiate(*GameObject::Find("Popup"));
    ASSERT_NE(copy, nullptr);
    // The copy's child starts with the same name as the original, so it is renamed to make the two
    // distinguishable in the journal.
    copy->transform().Find("Inside")->gameObject().SetName("Inside copy");
    copy->transform().Find("Ok")->gameObject().GetComponent<Button>()->Press();
    EXPECT_THAT(journal, ElementsAre("Greet from Inside copy", "Greet from Outside"));
}

// `name` becomes the end of the test's name, so it must be unique and free of spaces. `message` is
// only a part of the expected error text.
struct BadBinding {
    const char* name;
    const char* onClick;
    const char* message;
};

// The base fixture is already a GoogleTest test class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class BadBindingTest : public EventBindingTest, public testing::WithParamInterface<BadBinding> {};

TEST_P(BadBindingTest, IsRefusedAtLoadNamingWhereItIs) {
    try {
        LoadMenu(GetParam().onClick);
        // Reached only if no exception came. An exception of another type is not caught below and
        // fails the test as well.
        FAIL() << "the scene loaded";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), "scenes/Menu.json");
        EXPECT_THAT(e.object(), HasSubstr("PlayButton"));
        EXPECT_EQ(e.component(), "Button");
        EXPECT_EQ(e.field(), "onClick");
        EXPECT_THAT(e.message(), HasSubstr(GetParam().message));
    }
    // PlayButton itself is well formed apart from its event, yet one bad binding discards the
    // whole scene.
    EXPECT_EQ(GameObject::Find("PlayButton"), nullptr);  // nothing of the scene was kept
}

// The cases fail at successive stages: finding the object, the component type, that component on
// the object, the method, and then its argument. Calls are counted from zero, so a mistake in the
// second one is reported as "call 1".
INSTANTIATE_TEST_SUITE_P(
    Cases, BadBindingTest,
    testing::Values(
        BadBinding{"UnknownObject",
                   R"([{"target": 9, "component": "Receiver", "method": "OnClicked"}])",
                   "no object with id 9"},
        BadBinding{"UnknownComponentType",
                   R"([{"target": 3, "component": "Reciever", "method": "OnClicked"}])",
                   "unknown component type \"Reciever\""},
        BadBinding{"ComponentNotOnTheObject",
                   R"([{"target": 1, "component": "Receiver", "method": "OnClicked"}])",
                   "object \"Canvas\" has no Receiver component"},
        BadBinding{"UnknownMethod",
                   R"([{"target": 3, "component": "Receiver", "method": "OnClick"}])",
                   "Receiver has no method \"OnClick\""},
        BadBinding{
            "ArgumentOfTheWrongType",
            R"([{"target": 3, "component": "Receiver", "method": "Count", "argument": "seven"}])",
            "expected a whole number"},
        BadBinding{
            "ArgumentForAMethodWithoutOne",
            R"([{"target": 3, "component": "Receiver", "method": "OnClicked", "argument": 1}])",
            "takes no \"argument\""},
        BadBinding{"MissingArgument",
                   R"([{"target": 3, "component": "Receiver", "method": "Count"}])",
                   "Count(int) needs an \"argument\""},
        BadBinding{"SecondCallIsNamed",
                   R"([{"target": 3, "component": "Receiver", "method": "OnClicked"},
                       {"target": 3, "component": "Receiver"}])",
                   "call 1: \"method\""},
        BadBinding{"NotAList", R"({"target": 3})", "expected a list of calls"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- events with a value ---

class ValueEventTest : public EventBindingTest {
  protected:
    // Takes one raw JSON list of calls for the toggle and one for the slider. It runs no Step,
    // because the tests set the values directly instead of tapping.
    void LoadControls(const std::string& toggleCalls, const std::string& sliderCalls) {
        WriteFile("scenes/Menu.json", R"({"objects": [
          {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"id": 2, "name": "TiltToggle", "components": [{"type": "Image"},
              {"type": "Toggle", "onValueChanged": )" +
                                          toggleCalls + R"(}]},
            {"id": 4, "name": "Fuel", "components": [{"type": "Image"},
              {"type": "Slider", "onValueChanged": )" +
                                          sliderCalls + R"(}]}]},
          {"id": 3, "name": "Menu", "components": [{"type": "Receiver"}]}]})");
        engine->scenes().SetContent(TempDir());
        engine->scenes().LoadNow("Menu");
    }
};

TEST_F(ValueEventTest, MethodOfTheEventsTypeGetsTheValueAndOthersTheirOwnArgument) {
    LoadControls(R"([{"target": 3, "component": "Receiver", "method": "Switch"},
                     {"target": 3, "component": "Receiver", "method": "Switch", "argument": false},
                     {"target": 3, "component": "Receiver", "method": "OnClicked"}])",
                 R"([{"target": 3, "component": "Receiver", "method": "Level"},
                     {"target": 3, "component": "Receiver", "method": "Count", "argument": 2}])");
    // The new values must differ from those the controls start with, since setting a value they
    // already hold raises no event.
    FindObjectOfType<Toggle>()->SetIsOn(true);
    FindObjectOfType<Slider>()->SetValue(0.25f);
    // The first Switch has no argument and gets the toggle's true; the second keeps its own false.
    // Level receives the slider's 0.25, and Count, which takes an int and not a float, gets the 2
    // from the scene.
    EXPECT_THAT(journal,
                ElementsAre("Switch True", "Switch False", "OnClicked", "Level 0.25", "Count 2"));
}

TEST_F(ValueEventTest, ValueOfAnotherTypeIsNotPassedOn) {
    // A toggle sends a bool and Level takes a float. The value is not converted, so the call is
    // left without an argument and the load is refused.
    EXPECT_THROW(
        LoadControls(R"([{"target": 3, "component": "Receiver", "method": "Level"}])", "[]"),
        ContentError);
}

TEST(EventBindingCodec, WritesItsCallsBackForClones) {
    EventBinding<bool> event;
    // The target is left unset on purpose; component, method and argument alone do not say which
    // object to call.
    BoundCall call;
    call.component = "Receiver";
    call.method = "Count";
    call.argument = 3;
    event.SetCalls({call});  // no target: nothing that could be read back
    NamingWriteContext context;
    // The call is dropped instead of being written half complete, which leaves an empty list, not
    // null.
    EXPECT_EQ(FieldCodec<EventBinding<bool>>::Write(event, context), Json::array());
    EXPECT_EQ(FieldCodec<EventBinding<bool>>::Name(), "event(bool)");
}

}  // namespace
