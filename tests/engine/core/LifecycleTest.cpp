// The order in which the engine calls a component's hooks, through the real frame loop.

#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// Records the hooks a component receives and compares them with the order expected. Recorder
// writes "label.Hook" through this pointer, which LifecycleTest aims at its own list for the
// length of one test. A test arranges objects, often clears the list to drop what the arranging
// wrote, then runs frames and checks what is left. Some hooks come inside the call that causes
// them, such as AddComponent or SetEnabled, and others only in a frame, so where the list is
// cleared decides what a test sees.
std::vector<std::string>* journal = nullptr;

// Writes every hook it receives to the journal.
class Recorder : public Behaviour {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        // Noted before the request, and the object stays valid until Start has returned, since
        // destruction waits for the end of the frame.
        if (destroyInStart) Destroy(&gameObject());
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    // Set after AddComponent, so on an active object Awake and OnEnable are already written under
    // "A". Tests with other labels clear the list before they compare.
    std::string label = "A";
    bool destroyInStart = false;

private:
    // The pointer isn't checked, so a Recorder may receive hooks only while a LifecycleTest
    // exists.
    void Note(const char* hook) { journal->push_back(label + "." + hook); }
};

class LifecycleTest : public testing_support::EngineTest {
protected:
    LifecycleTest() { journal = &entries; }
    ~LifecycleTest() override {
        // The list is destroyed after this body and the base class after the list, so an engine
        // left for the base to shut down would write to a list already gone.
        engine.reset();  // shutdown hooks still write to the journal
        journal = nullptr;
    }
    std::vector<std::string> entries;
};

TEST_F(LifecycleTest, ActiveObjectAwakesAtOnceAndStartsInTheNextFrame) {
    GameObject* object = Create();
    object->AddComponent<Recorder>();
    EXPECT_THAT(entries, ElementsAre("A.Awake", "A.OnEnable"));
    entries.clear();
    // 1/50 s frames line up with the 0.02 s physics step: one FixedUpdate per frame.
    Step(1, 0.02);
    EXPECT_THAT(entries, ElementsAre("A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"));
}

struct HookCase {
    const char* name;
    // Builds the situation; returns the steps (frames) to run before checking.
    void (*arrange)(GameObject& object, Recorder& recorder);
    // Run after arrange, each 0.02 s long, so that each has one physics step.
    int frames;
    // The whole list at the end, including what arrange wrote after its last clear.
    std::vector<std::string> expected;
};

class HookOrderTest : public LifecycleTest, public testing::WithParamInterface<HookCase> {};

TEST_P(HookOrderTest, CallsHooksInOrder) {
    const HookCase& c = GetParam();
    GameObject* object = Create();
    // The object is active, so Awake and OnEnable are written before arrange runs; each case
    // clears them away.
    auto* recorder = object->AddComponent<Recorder>();
    c.arrange(*object, *recorder);
    Step(c.frames, 0.02);
    EXPECT_THAT(entries, ElementsAreArray(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HookOrderTest,
    testing::Values(
        HookCase{"CreatedInactive",
                 [](GameObject& o, Recorder&) {
                     journal->clear();
                     // Switching the object off writes OnDisable, which the next clear drops; the
                     // two frames after it must add nothing.
                     o.SetActive(false);
                     journal->clear();
                 },
                 2,
                 {}},
        HookCase{"DisabledBeforeStartThenEnabled",
                 [](GameObject&, Recorder& r) {
                     r.SetEnabled(false);
                     journal->clear();
                     // OnEnable is written within this call, ahead of the frame, and the Start
                     // still owed comes in that frame.
                     r.SetEnabled(true);
                 },
                 1,
                 {"A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}},
        HookCase{"DestroyedInStart",
                 [](GameObject&, Recorder& r) {
                     // Early enough, as Start waits for the first frame. No update hook follows it
                     // there, and the second frame shows that nothing comes twice.
                     r.destroyInStart = true;
                     journal->clear();
                 },
                 2,
                 {"A.Start", "A.OnDisable", "A.OnDestroy"}},
        HookCase{"ParentDeactivated",
                 [](GameObject& o, Recorder&) {
                     GameObject* parent = GameObject::Create("Parent");
                     o.SetParent(parent);
                     journal->clear();
                     // The object's own active flag is untouched; a parent switched off disables
                     // what is below it at once, and the frame then brings no updates.
                     parent->SetActive(false);
                 },
                 1,
                 {"A.OnDisable"}}),
    [](const testing::TestParamInfo<HookCase>& info) { return info.param.name; });

TEST_F(LifecycleTest, InactiveObjectAwakesWhenFirstActivated) {
    GameObject* object = Create();
    object->SetActive(false);
    object->AddComponent<Recorder>();
    Step(2);
    EXPECT_TRUE(entries.empty());
    // Awake comes within this call and not in the next frame; the two frames before it brought no
    // hook at all.
    object->SetActive(true);
    EXPECT_THAT(entries, ElementsAre("A.Awake", "A.OnEnable"));
}

TEST_F(LifecycleTest, WhatWasAskedToGoCanGoWithItsSceneBeforeTheFrameEnds) {
    GameObject* doomed = Create("Doomed");
    doomed->AddComponent<Recorder>()->label = "D";
    GameObject* holder = Create("Holder");
    auto* alone = holder->AddComponent<Recorder>();
    alone->label = "C";
    Step();
    entries.clear();
    // Two kinds of request are left waiting: one for a whole object, the other for a single
    // component whose object was to stay.
    Destroy(doomed);
    Destroy(alone);
    // Unloading the scene now takes both with it; the end of the frame finds nothing left.
    engine->world().UnloadObjectsOf(engine->world().activeScene());
    Step();
    // The order between the two is left open, but the count isn't: a request still waiting after
    // the unload could run hooks twice or reach a freed object.
    EXPECT_THAT(entries, testing::UnorderedElementsAre("D.OnDisable", "D.OnDestroy", "C.OnDisable",
                                                       "C.OnDestroy"));
}

// OnDisable and OnDestroy answer an earlier OnEnable and Awake; a component that had neither is
// removed silently.
TEST_F(LifecycleTest, AComponentThatNeverAwokeGoesWithoutItsHooks) {
    GameObject* object = Create();
    object->SetActive(false);
    object->AddComponent<Recorder>();
    Destroy(object);
    Step(2);
    EXPECT_TRUE(entries.empty());
}

// Switches another component on from its own Start.
class Enabler : public Behaviour {
public:
    void Start() override {
        journal->push_back("Enabler.Start");
        target->SetEnabled(true);
    }
    // Used unchecked in Start, so it must be set before the first frame.
    Recorder* target = nullptr;
};

TEST_F(LifecycleTest, AComponentSwitchedOnDuringAStartStartsInTheSamePass) {
    // Off since before its object was first active, it waits for no Start.
    GameObject* waiting = Create("Waiting");
    // Inactive while the component is added, so that it can be switched off before it is ever
    // enabled.
    waiting->SetActive(false);
    auto* late = waiting->AddComponent<Recorder>();
    late->label = "B";
    late->SetEnabled(false);
    waiting->SetActive(true);
    Create("Enabler")->AddComponent<Enabler>()->target = late;
    entries.clear();
    // A single frame is enough only if the pass that calls Start also takes in components enabled
    // while it runs. B.OnEnable comes from inside Enabler.Start, and B.Start must still precede
    // B.FixedUpdate.
    Step(1, 0.02);
    EXPECT_THAT(entries, ElementsAre("Enabler.Start", "B.OnEnable", "B.Start", "B.FixedUpdate",
                                     "B.Update", "B.LateUpdate"));
}

// A component switched off before its first frame, and on again frames later: it starts then,
// once, before its first Update, however often it was switched off and on meanwhile.
struct LateStartCase {
    const char* name;
    bool objectInactiveAtFirst;
    // Frames run while it is off, each time it is switched off.
    std::vector<int> framesOff;
};

class LateStartTest : public LifecycleTest, public testing::WithParamInterface<LateStartCase> {};

TEST_P(LateStartTest, StartsOnceInTheFrameAfterItIsSwitchedOn) {
    const LateStartCase& c = GetParam();
    GameObject* object = Create();
    if (c.objectInactiveAtFirst) object->SetActive(false);
    auto* recorder = object->AddComponent<Recorder>();
    recorder->SetEnabled(false);
    // Changes nothing when the object is active already; otherwise it becomes active with its
    // component still off.
    object->SetActive(true);
    for (size_t i = 0; i < c.framesOff.size(); ++i) {
        // The first time off was set before the loop. Later rounds switch it off again with no
        // frame in between, so the Start owed can't come yet.
        if (i > 0) recorder->SetEnabled(false);
        Step(c.framesOff[i], 0.02);
        recorder->SetEnabled(true);
    }
    // SetEnabled(true) writes OnEnable at once, so the last entry is the final one of these. For
    // {3} the list is Awake, OnEnable, OnDisable, OnEnable, and the index is 3.
    size_t enabledAt = entries.size() - 1;
    Step(1, 0.02);
    std::vector<std::string> sinceEnabled(entries.begin() + enabledAt, entries.end());
    EXPECT_THAT(sinceEnabled,
                ElementsAre("A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"));
    // Counts over the whole list, so a Start that came too early, while the component was off, is
    // caught as well.
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "A.Start"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LateStartTest,
    testing::Values(LateStartCase{"OnAnActiveObject", false, {3}},
                    LateStartCase{"OnAnObjectActivatedAfterwards", true, {2}},
                    LateStartCase{"OffAndOnAgainBeforeItsStart", false, {1, 2, 1}}),
    [](const testing::TestParamInfo<LateStartCase>& info) { return info.param.name; });

}  // namespace
