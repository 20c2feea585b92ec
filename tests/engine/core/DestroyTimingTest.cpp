// Game code that destroys, moves, adds and loads from inside hooks, routines and delayed calls:
// every hook still comes once and in order, and nothing is used after it is gone.

#include "tests/support/EngineTest.h"

#include "engine/core/Instantiate.h"
#include "engine/core/TypeRegistry.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace engine;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

std::vector<std::string> journal;
// Every hook by the actor that received it, whatever its label.
std::vector<std::pair<int, std::string>> lives;
int actorsMade = 0;
// What an actor does in a hook, by "Label.Hook"; each action runs once.
std::map<std::string, std::function<void(class Actor&)>> script;
// The label the next actor made takes, so that its Awake is already journaled under it.
std::string nextLabel;

// Writes every hook it receives to the journal, and does what the script says there.
class Actor : public Behaviour {
public:
    Actor() : label(std::exchange(nextLabel, {})), serial(++actorsMade) {}

    std::string label;  // the object's name unless set
    int serial;

    void Awake() override { Hook("Awake"); }
    void OnEnable() override { Hook("OnEnable"); }
    void Start() override { Hook("Start"); }
    void FixedUpdate() override { Hook("FixedUpdate"); }
    void Update() override { Hook("Update"); }
    void LateUpdate() override { Hook("LateUpdate"); }
    void OnDisable() override { Hook("OnDisable"); }
    void OnDestroy() override { Hook("OnDestroy"); }

    void Ping() { Hook("Ping"); }
    Routine Run() {
        Hook("Routine");
        co_await NextFrame();
        Hook("Routine resumed");
    }

    static void Reflect(TypeBuilder<Actor>& type) {
        type.Field("label", &Actor::label).Method("Ping", &Actor::Ping);
    }

    std::string Name() const { return label.empty() ? gameObject().name() : label; }

private:
    void Hook(const char* hook) {
        std::string key = Name() + "." + hook;
        journal.push_back(key);
        lives.emplace_back(serial, hook);
        auto action = script.find(key);
        if (action == script.end()) return;
        auto act = std::move(action->second);
        script.erase(action);
        act(*this);
    }
};

Actor* AddActor(GameObject& object, const char* label) {
    nextLabel = label;
    return object.AddComponent<Actor>();
}

GameObject* Named(const char* name) {
    for (const auto& object : World::Current().objects())
        if (object->name() == name) return object.get();
    return nullptr;
}

class DestroyTimingTest : public testing_support::EngineTest {
public:
    DestroyTimingTest() {
        journal.clear();
        lives.clear();
        script.clear();
        engine->types().Add<Actor>("Actor");
        WriteFile("content/build.json", R"({"scenes": ["One", "Two"]})");
        WriteFile("content/scenes/One.json", R"({"objects": [
            {"name": "Hangar", "components": [{"type": "Actor"}],
             "children": [{"name": "Plane", "components": [{"type": "Actor"}]}]}]})");
        WriteFile("content/scenes/Two.json", R"({"objects": [
            {"name": "Field", "components": [{"type": "Actor"}]}]})");
        WriteFile("content/prefabs/Spark.json",
                  R"({"objects": [{"name": "Spark", "components": [{"type": "Actor"}]}]})");
        engine->scenes().SetContent(TempDir() / "content");
    }
    ~DestroyTimingTest() override { script.clear(); }

    using EngineTest::Create;
    using EngineTest::engine;
    void Frames(int count = 1) { Step(count, 0.02); }
    World& Objects() { return world(); }
    // A frame for the actor to awake and start, then its object asked to go and the frames that
    // carry that out.
    void DestroyOnceStarted(Actor& actor) {
        Frames(1);
        Destroy(&actor.gameObject());
        Frames(2);
    }

    // An active object with an actor that has not awoken yet: its script is set first.
    Actor* Spawn(const char* name, GameObject* parent = nullptr) {
        GameObject* object = Create(name);
        if (parent) object->SetParent(parent);
        return object->AddComponent<Actor>();
    }

    // Shuts the engine down and checks every actor's hooks came once each and in order.
    void ExpectSoundLifecycles() {
        engine.reset();
        std::map<int, std::vector<std::string>> byActor;
        for (const auto& [serial, hook] : lives)
            byActor[serial].push_back(hook);
        for (const auto& [serial, hooks] : byActor) {
            std::string actor = "actor " + std::to_string(serial);
            int awake = 0, start = 0, destroyed = 0, enabled = 0;
            for (const std::string& hook : hooks) {
                SCOPED_TRACE(actor + "." + hook);
                EXPECT_EQ(destroyed, 0) << "a hook after OnDestroy";
                if (hook == "Awake") ++awake;
                if (hook == "Start") ++start;
                if (hook == "OnDestroy") ++destroyed;
                if (hook == "OnEnable") {
                    EXPECT_EQ(++enabled, 1) << "enabled twice";
                }
                if (hook == "OnDisable") {
                    EXPECT_EQ(--enabled, 0) << "disabled twice";
                }
                if (hook == "Update" || hook == "LateUpdate" || hook == "FixedUpdate") {
                    EXPECT_EQ(start, 1);
                    EXPECT_EQ(enabled, 1);
                }
            }
            SCOPED_TRACE(actor);
            EXPECT_LE(awake, 1);
            EXPECT_LE(start, 1);
            EXPECT_EQ(destroyed, awake) << "awoken but never destroyed, or destroyed twice";
            EXPECT_EQ(enabled, 0) << "left enabled";
        }
    }
};

struct Situation {
    const char* name;
    void (*play)(DestroyTimingTest& test);
};

// Each situation plays out through the frame loop; the engine is then shut down.
class AwkwardMomentTest : public DestroyTimingTest,
                          public testing::WithParamInterface<Situation> {};

TEST_P(AwkwardMomentTest, KeepsEveryLifecycleSound) {
    GetParam().play(*this);
    ExpectSoundLifecycles();
}

void On(const std::string& key, std::function<void(Actor&)> action) {
    script[key] = std::move(action);
}
void DestroyOwn(Actor& actor) {
    Destroy(&actor.gameObject());
}

const Situation kSituations[] = {
    // A component removed alone whose hooks ask for its own object to go.
    {"OwnerDestroyedInOnDestroyOfItsComponent",
     [](DestroyTimingTest& t) {
         On("A.OnDestroy", DestroyOwn);
         Destroy(t.Spawn("A"));
         t.Frames(2);
     }},
    {"OwnerDestroyedInOnDisableOfItsComponent",
     [](DestroyTimingTest& t) {
         On("A.OnDisable", DestroyOwn);
         Destroy(t.Spawn("A"));
         t.Frames(2);
     }},
    // Components added to an object while it is being destroyed.
    {"ComponentAddedInOnDestroy",
     [](DestroyTimingTest& t) {
         On("A.OnDestroy", [](Actor& a) { AddActor(a.gameObject(), "B"); });
         DestroyOwn(*t.Spawn("A"));
         t.Frames(2);
     }},
    {"ComponentAddedInOnDisable",
     [](DestroyTimingTest& t) {
         On("A.OnDisable", [](Actor& a) { AddActor(a.gameObject(), "B"); });
         DestroyOwn(*t.Spawn("A"));
         t.Frames(2);
     }},
    // Objects moved in and out of a hierarchy while it is being destroyed.
    {"ChildMovedToASurvivorInOnDestroy",
     [](DestroyTimingTest& t) {
         GameObject* survivor = t.Create("Survivor");
         Actor* parent = t.Spawn("P");
         t.Spawn("C", &parent->gameObject());
         On("P.OnDestroy",
            [survivor](Actor& a) { a.transform().GetChild(0)->gameObject().SetParent(survivor); });
         t.DestroyOnceStarted(*parent);
     }},
    {"SurvivorPutUnderADyingObject",
     [](DestroyTimingTest& t) {
         Actor* survivor = t.Spawn("S");
         Actor* parent = t.Spawn("P");
         On("P.OnDestroy",
            [survivor](Actor& a) { survivor->gameObject().SetParent(&a.gameObject()); });
         t.DestroyOnceStarted(*parent);
     }},
    {"ObjectMadeUnderADyingObject",
     [](DestroyTimingTest& t) {
         Actor* parent = t.Spawn("P");
         On("P.OnDisable", [](Actor& a) {
             GameObject* child = GameObject::Create("C");
             child->SetParent(&a.gameObject());
             child->AddComponent<Actor>();
         });
         t.DestroyOnceStarted(*parent);
     }},
    {"PrefabMadeUnderADyingObject",
     [](DestroyTimingTest& t) {
         Actor* parent = t.Spawn("P");
         On("P.OnDestroy",
            [](Actor& a) { InstantiatePrefab("prefabs/Spark.json", &a.transform()); });
         t.DestroyOnceStarted(*parent);
     }},
    {"KeptObjectAdoptsAChildOfTheSceneGoing",
     [](DestroyTimingTest& t) {
         DontDestroyOnLoad(&t.Spawn("K")->gameObject());
         t.engine->scenes().LoadNow("One");
         On("Hangar.OnDestroy", [](Actor&) { Named("Plane")->SetParent(Named("K")); });
         SceneManager::LoadScene("Two");
         t.Frames(2);
     }},
    // Shutting down: the hooks of what goes still reach the world.
    {"ShutdownHooksUseTheWorld",
     [](DestroyTimingTest& t) {
         t.Spawn("A");
         DontDestroyOnLoad(&t.Spawn("K")->gameObject());
         On("A.OnDestroy", [](Actor&) {
             EXPECT_NE(FindObjectOfType<Actor>(true), nullptr);
             Destroy(Named("K"));
         });
         On("K.OnDisable", [](Actor&) { EXPECT_EQ(GameObject::Find("A"), nullptr); });
         t.Frames(1);
     }},
    {"ShutdownHookMakesAnObject",
     [](DestroyTimingTest& t) {
         t.Spawn("A");
         On("A.OnDestroy", [](Actor&) { AddActor(*GameObject::Create("Late"), "Late"); });
         t.Frames(1);
     }},
};

INSTANTIATE_TEST_SUITE_P(Situations, AwkwardMomentTest, testing::ValuesIn(kSituations),
                         [](const testing::TestParamInfo<Situation>& info) {
                             return info.param.name;
                         });

TEST_F(DestroyTimingTest, ADyingObjectsHooksCannotKeepWhatTheyMoveUnderIt) {
    GameObject* survivor = Create("Survivor");
    Actor* parent = Spawn("P");
    Actor* child = Spawn("C", &parent->gameObject());
    Actor* stranger = Spawn("S");
    Ref<Actor> childRef = child, strangerRef = stranger;
    On("P.OnDestroy", [&](Actor& p) {
        child->gameObject().SetParent(survivor);
        stranger->gameObject().SetParent(&p.gameObject());
    });
    Frames(1);
    journal.clear();
    DestroyOwn(*parent);
    Frames(1);
    // The child had its hooks already and goes; what was put under the parent goes after them.
    std::erase_if(journal, [](const std::string& e) { return e.ends_with("Update"); });
    EXPECT_THAT(journal, ElementsAre("P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy",
                                     "S.OnDisable", "S.OnDestroy"));
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(strangerRef);
    EXPECT_EQ(survivor->transform().childCount(), 0);
}

TEST_F(DestroyTimingTest, AChildMovedOutFromUnderADestroyedParentStillGoes) {
    Actor* parent = Spawn("P");
    Ref<Actor> child = Spawn("C", &parent->gameObject());
    Frames(1);
    journal.clear();
    DestroyOwn(*parent);
    child->gameObject().SetParent(nullptr);
    Frames(1);
    EXPECT_THAT(journal, testing::UnorderedElementsAre("P.OnDisable", "P.OnDestroy", "C.OnDisable",
                                                       "C.OnDestroy"));
    EXPECT_FALSE(child);
}

TEST_F(DestroyTimingTest, ShutdownCutsOffAnOnDestroyThatAlwaysMakesAnother) {
    struct Breeder : Behaviour {
        void OnDestroy() override { GameObject::Create("Next")->AddComponent<Breeder>(); }
    };
    Create("First")->AddComponent<Breeder>();
    engine.reset();
    EXPECT_TRUE(log.Contains("dropped without their OnDestroy"));
}

}  // namespace
