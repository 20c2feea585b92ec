// Content for one kind of play: in this touch-screen build, content marked for touch play is
// shown and content marked for keyboard play hidden, objects, children and components alike.

#include "tests/support/GameTest.h"

#include "game/aircraft/MobileInputDependentContent.h"

using engine::GameObject;

namespace {

class Marker : public engine::Behaviour {};

class MobileInputDependentContentTest : public testing_support::GameTest {
protected:
    GameObject* Find(const std::string& name) {
        for (const auto& object : engine().world().objects())
            if (object->name() == name && !object->IsDestroyRequested()) return object.get();
        return nullptr;
    }
    bool Active(const std::string& name) { return Find(name)->activeSelf(); }
};

TEST_F(MobileInputDependentContentTest, TouchContentIsShownAndKeyboardContentHidden) {
    using Mode = MobileInputDependentContent::InputMode;
    for (Mode mode : {Mode::MobileInput, Mode::StandaloneInput}) {
        bool shown = mode == Mode::MobileInput;
        GameObject* holder = Create("Holder");
        holder->SetActive(false);
        auto* content = holder->AddComponent<MobileInputDependentContent>();
        content->_inputMode = mode;
        content->_childrenOfThisObject = true;
        GameObject* listed = Create("Listed");
        listed->SetActive(!shown);
        content->_content = {listed, nullptr};
        GameObject* child = Create("Child");
        child->SetParent(holder);
        child->SetActive(!shown);
        auto* marker = Create("Marked")->AddComponent<Marker>();
        marker->SetEnabled(!shown);
        content->_components = {marker};

        holder->SetActive(true);
        EXPECT_EQ(listed->activeSelf(), shown);
        EXPECT_EQ(child->activeSelf(), shown);
        EXPECT_EQ(marker->enabled(), shown);
        for (GameObject* object : {holder, listed, child, &marker->gameObject()})
            engine().world().Destroy(object);
        Step();
    }
}

TEST_F(MobileInputDependentContentTest, OnlyDirectChildrenAndOnlyWhenAsked) {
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
    auto* content = Create("Holder")->AddComponent<MobileInputDependentContent>();
    GameObject* gone = Create("Gone");
    GameObject* kept = Create("Kept");
    kept->SetActive(false);
    content->_content = {gone, kept};
    content->_inputMode = MobileInputDependentContent::InputMode::MobileInput;
    engine().world().Destroy(gone);
    Step();
    content->CheckEnableContent();
    EXPECT_TRUE(kept->activeSelf());
}

}  // namespace
