// Content for one kind of play follows the controls layout: on a phone content marked for touch
// play is shown and content marked for keyboard play hidden, on the desktop the other way round,
// and a finger on a desktop's screen switches it to the phone layout at once. Objects, children
// and components alike.

#include "tests/support/GameTest.h"

#include "game/aircraft/ControlsLayout.h"
#include "game/aircraft/MobileInputDependentContent.h"

#include "engine/input/InputSystem.h"

using engine::GameObject;
using Mode = MobileInputDependentContent::InputMode;

namespace {

// Has no behaviour of its own; the tests only watch its enabled flag being switched.
class Marker : public engine::Behaviour {};

class MobileInputDependentContentTest : public testing_support::GameTest {
protected:
    // Walks every object in the world, because a lookup through FindObject does not return hidden
    // ones, and hidden objects are what these tests ask about. Objects whose destruction has been
    // requested are passed over even while they are still listed. The first match wins, so names
    // within a test should be unique.
    GameObject* Find(const std::string& name) {
        for (const auto& object : engine().world().objects())
            if (object->name() == name && !object->IsDestroyRequested()) return object.get();
        return nullptr;
    }
    // Reads the object's own flag. The name must belong to a live object, since the result of Find
    // is used without a check.
    bool Active(const std::string& name) { return Find(name)->activeSelf(); }
};

TEST_F(MobileInputDependentContentTest, EachLayoutShowsItsOwnContentAndHidesTheOther) {
    for (bool phone : {false, true}) {
        Restart({phone ? "mobile=true" : "mobile=false"});
        // The expected states below are worked out from this layout, so the test stops if the
        // restart did not bring it.
        ASSERT_EQ(ControlsLayout::IsPhoneLayout(), phone);
        for (Mode mode : {Mode::MobileInput, Mode::StandaloneInput}) {
            SCOPED_TRACE(testing::Message() << (phone ? "phone, " : "desktop, ")
                                            << (mode == Mode::MobileInput ? "touch" : "keys"));
            // Content is shown when its mode and the layout agree. Touch content on a phone
            // compares true with true and is shown; keyboard content on the desktop compares false
            // with false and is shown too; the mixed pairs are hidden.
            bool shown = (mode == Mode::MobileInput) == phone;
            GameObject* holder = Create("Holder");
            // The holder stays inactive while its content is filled in, so the component first
            // acts on the complete setup.
            holder->SetActive(false);
            auto* content = holder->AddComponent<MobileInputDependentContent>();
            content->_inputMode = mode;
            content->_childrenOfThisObject = true;
            GameObject* listed = Create("Listed");
            // Each target starts in the state opposite to the expected one, so content that is
            // never touched fails the check.
            listed->SetActive(!shown);
            // The null entry stands for an unfilled slot in the list and must be skipped.
            content->_content = {listed, nullptr};
            GameObject* child = Create("Child");
            child->SetParent(holder);
            child->SetActive(!shown);
            auto* marker = Create("Marked")->AddComponent<Marker>();
            marker->SetEnabled(!shown);
            content->_components = {marker};

            // Activation alone applies the layout to listed objects, children and components, as
            // the checks follow without a frame in between.
            holder->SetActive(true);
            EXPECT_EQ(listed->activeSelf(), shown);
            EXPECT_EQ(child->activeSelf(), shown);
            EXPECT_EQ(marker->enabled(), shown);
            for (GameObject* object : {holder, listed, child, &marker->gameObject()})
                engine().world().Destroy(object);
            Step();
        }
    }
}

// The mouse is touch 0 on the desktop and changes nothing; the first finger switches the layout
// for the rest of the run, also for content switched off at that moment.
TEST_F(MobileInputDependentContentTest, AFingerOnADesktopScreenBringsThePhoneLayout) {
    // Keys names no input mode and behaves as keyboard content. The third holder is inactive when
    // the finger lands, so it cannot react then and has to catch up later.
    LoadSceneText(R"({"objects": [
        {"name": "Keys", "components": [{"type": "MobileInputDependentContent",
            "_content": [2]}], "children": [{"id": 2, "name": "Hint"}]},
        {"name": "Phone", "components": [{"type": "MobileInputDependentContent",
            "_inputMode": "MobileInput", "_content": [3]}],
         "children": [{"id": 3, "name": "Stick"}]},
        {"name": "Hidden for now", "active": false, "components": [
            {"type": "MobileInputDependentContent", "_inputMode": "MobileInput",
             "_childrenOfThisObject": true}], "children": [{"name": "Brake", "active": false}]}
    ]})");
    Step();
    EXPECT_TRUE(Active("Hint"));
    EXPECT_FALSE(Active("Stick"));
    runtime->input().MouseButtonDown(0);
    Step();
    runtime->input().MouseButtonUp(0);
    Step(2);
    EXPECT_TRUE(Active("Hint")) << "a mouse click is no finger";
    EXPECT_FALSE(Active("Stick"));

    // One frame with the finger down is enough to swap the content that is already active.
    runtime->input().TouchDown(1, 300, 200);
    Step();
    EXPECT_FALSE(Active("Hint"));
    EXPECT_TRUE(Active("Stick"));
    runtime->input().TouchUp(1, 300, 200);
    Step(5);
    EXPECT_TRUE(Active("Stick")) << "for the rest of the run";
    // Activating the holder makes it check the layout again. Brake was switched off by its own
    // flag, so only the component can have turned it on.
    Find("Hidden for now")->SetActive(true);
    EXPECT_TRUE(Active("Brake"));
}

// Hint stays visible although keyboard content is hidden on a phone, because its holder neither
// lists it nor asks for its children. Page is a direct child and is shown; Line is one level
// deeper and keeps its own flag. No Step is needed after loading.
TEST_F(MobileInputDependentContentTest, OnlyDirectChildrenAndOnlyWhenAsked) {
    Restart({"mobile=true"});
    LoadSceneText(R"({"objects": [
        {"name": "Keyboard Hints", "components": [{"type": "MobileInputDependentContent"}],
         "children": [{"name": "Hint"}]},
        {"name": "Touch Help", "components": [{"type": "MobileInputDependentContent",
            "_inputMode": "MobileInput", "_childrenOfThisObject": true}],
         "children": [{"name": "Page", "active": false,
                       "children": [{"name": "Line", "active": false}]}]}
    ]})");
    EXPECT_TRUE(Active("Hint"));
    EXPECT_TRUE(Active("Page"));
    EXPECT_FALSE(Active("Line"));
}

TEST_F(MobileInputDependentContentTest, DestroyedEntriesAreSkipped) {
    Restart({"mobile=true"});
    auto* content = Create("Holder")->AddComponent<MobileInputDependentContent>();
    GameObject* gone = Create("Gone");
    GameObject* kept = Create("Kept");
    kept->SetActive(false);
    // The entry to be destroyed comes first, so the walk has to get past it to reach the one that
    // must be shown.
    content->_content = {gone, kept};
    content->_inputMode = Mode::MobileInput;
    engine().world().Destroy(gone);
    // Lets the requested destruction take effect, so the list really holds a dead entry when the
    // content is checked again.
    Step();
    content->CheckEnableContent();
    EXPECT_TRUE(kept->activeSelf());
}

}  // namespace
