// The steps of one frame, in the order Engine::Frame takes them: the frame-start listeners (the
// input script), a scene load asked for earlier, input, Start, the physics steps, Update,
// delayed calls, routines, LateUpdate, drawing, the GUI pass, presenting, end-of-frame routines
// and, last of all, destruction. docs/architecture.md says why each step sits where it does.

#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace engine;
using testing::ElementsAreArray;

namespace {

std::vector<std::string>* journal = nullptr;
void Note(const std::string& step) {
    if (journal) journal->push_back(step);
}

// An engine module that notes each of its calls.
class StepModule : public EngineModule {
public:
    void PollInput() override { Note("input"); }
    void FixedStep(float) override { Note("physics step"); }
    void Render() override { Note("render"); }
    void Present() override { Note("present"); }
    void OnSceneLoaded(Scene&) override { Note("scene loaded"); }
};

// Goes at the end of the frame in which it was asked to.
class Doomed : public Behaviour {
public:
    void OnDestroy() override { Note("destruction"); }
};

// Notes every hook; each frame it asks for a delayed call and for an object to be destroyed,
// and its routines note where they resume.
class Stepper : public Behaviour {
public:
    void Start() override {
        Note("Start");
        StartRoutine(EveryFrame());
        StartRoutine(EveryEndOfFrame());
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        Invoke("Delayed", 0);
        Destroy(GameObject::Create("Doomed")->AddComponent<Doomed>());
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnGUI() override { Note("OnGUI"); }
    void Delayed() { Note("delayed call"); }

    static void Reflect(TypeBuilder<Stepper>& type) { type.Method("Delayed", &Stepper::Delayed); }

private:
    Routine EveryFrame() {
        while (true) {
            co_await NextFrame();
            Note("routine");
        }
    }
    Routine EveryEndOfFrame() {
        while (true) {
            co_await EndOfFrame();
            Note("end of frame");
        }
    }
};

class FrameOrderTest : public testing_support::EngineTest {
protected:
    FrameOrderTest() {
        WriteFile("content/build.json", R"({"scenes": ["Field"]})");
        WriteFile("content/scenes/Field.json", R"({"objects": [{"name": "Grass"}]})");
        engine->scenes().SetContent(TempDir() / "content");
        engine->types().Add<Stepper>("Stepper");
        engine->AddModule(module);
        engine->AddFrameStartListener([this] {
            Note("frame start");
            if (loadAtFrameStart) SceneManager::LoadScene("Field");
            loadAtFrameStart = false;
        });
        GameObject* object = Create("Stepper");
        DontDestroyOnLoad(object);
        object->AddComponent<Stepper>();
    }
    ~FrameOrderTest() override {
        journal = nullptr;
        engine->RemoveModule(module);
    }
    void Record() {
        entries.clear();
        journal = &entries;
    }

    StepModule module;
    bool loadAtFrameStart = false;
    std::vector<std::string> entries;
};

// 1/50 s frames line up with the 0.02 s physics step: one step per frame.
constexpr double kFrameSeconds = 0.02;

TEST_F(FrameOrderTest, TakesEveryStepOfAFrameInItsPlace) {
    Step(2, kFrameSeconds);
    Record();
    loadAtFrameStart = true;
    Step(1, kFrameSeconds);
    EXPECT_THAT(entries,
                ElementsAreArray({"frame start", "scene loaded", "input", "FixedUpdate",
                                  "physics step", "Update", "delayed call", "routine", "LateUpdate",
                                  "render", "OnGUI", "present", "end of frame", "destruction"}));
}

TEST_F(FrameOrderTest, StartsBeforeTheFirstPhysicsStepOfItsFrame) {
    Record();
    Step(1, kFrameSeconds);
    // The routines begin in Start, so the first frame has no resumption before the end of it.
    EXPECT_THAT(entries,
                ElementsAreArray({"frame start", "input", "Start", "FixedUpdate", "physics step",
                                  "Update", "delayed call", "LateUpdate", "render", "OnGUI",
                                  "present", "end of frame", "destruction"}));
}

}  // namespace
