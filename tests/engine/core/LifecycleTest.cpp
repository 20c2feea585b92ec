// The order in which the engine calls a component's hooks, through the real frame loop.

#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace engine;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// Records every hook a Recorder receives as a "label.hook" string and compares the list with the
// expected order. The fixture owns the list and points this global at it for its own lifetime, so
// components and captureless table lambdas can reach it. Tests build objects, clear the setup
// entries they don't care about, step the frame loop and compare. Hooks that run inside a call
// such as AddComponent or SetActive show up without any step.
std::vector<std::string>* journal = nullptr;

// Writes every hook it receives to the journal.
class Recorder : public Behaviour {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        if (destroyInStart) Destroy(&gameObject());
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    std::string label = "A";
    // Read when Start runs, so setting it after AddComponent but before the first frame is early
    // enough.
    bool destroyInStart = false;

private:
    // Dereferences journal unchecked, so hooks may only run while a LifecycleTest is alive. Label
    // "A" and hook "Start" give "A.Start".
    void Note(const char* hook) { journal->push_back(label + "." + hook); }
};

class LifecycleTest : public testing_support::EngineTest {
protected:
    LifecycleTest() { journal = &entries; }
    ~LifecycleTest() override {
        // The engine belongs to the base class and would otherwise outlive entries, which is
        // destroyed first.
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
    int frames;
    std::vector<std::string> expected;
};

class HookOrderTest : public LifecycleTest, public testing::WithParamInterface<HookCase> {};

TEST_P(HookOrderTest, CallsHooksInOrder) {
    const HookCase& c = GetParam();
    GameObject* object = Create();
    auto* recorder = object->AddComponent<Recorder>();
    // Awake and OnEnable are already in the journal here; a row that doesn't want them must clear
    // it.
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
                     // The object was active until now, so the clear after this drops what
                     // deactivation records. Start was still pending and must not come in the two
                     // frames that follow.
                     o.SetActive(false);
                     journal->clear();
                 },
                 2,
                 {}},
        HookCase{"DisabledBeforeStartThenEnabled",
                 [](GameObject&, Recorder& r) {
                     r.SetEnabled(false);
                     journal->clear();
                     // Enabling again records OnEnable at once; the Start that was still due then
                     // comes in the first frame.
                     r.SetEnabled(true);
                 },
                 1,
                 {"A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}},
        HookCase{"DestroyedInStart",
                 [](GameObject&, Recorder& r) {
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
                     // Only the parent is switched off, yet the child gets OnDisable, and its
                     // pending Start does not run.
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
    object->SetActive(true);
    EXPECT_THAT(entries, ElementsAre("A.Awake", "A.OnEnable"));
}

TEST_F(LifecycleTest, WhatWasAskedToGoCanGoWithItsSceneBeforeTheFrameEnds) {
    GameObject* doomed = Create("Doomed");
    // The label is set after AddComponent, so Awake and OnEnable were noted under "A"; the clear
    // below removes them.
    doomed->AddComponent<Recorder>()->label = "D";
    GameObject* holder = Create("Holder");
    auto* alone = holder->AddComponent<Recorder>();
    alone->label = "C";
    Step();
    entries.clear();
    Destroy(doomed);
    Destroy(alone);
    // Unloading the scene now takes both with it; the end of the frame finds nothing left.
    engine->world().UnloadObjectsOf(engine->world().activeScene());
    Step();
    // The order between the two is left open, but the count is not: a hook called twice would add
    // a fifth entry and fail.
    EXPECT_THAT(entries, testing::UnorderedElementsAre("D.OnDisable", "D.OnDestroy", "C.OnDisable",
                                                       "C.OnDestroy"));
}

}  // namespace
