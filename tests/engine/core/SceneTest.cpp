// Scene files, prefabs, loading by name, index and asynchronously, objects that survive loads,
// cloning, and what bad content reports.

#include "tests/support/EngineTest.h"

#include "engine/core/Instantiate.h"
#include "engine/core/internal/SceneBuilder.h"

#include <gmock/gmock.h>

using namespace engine;
using testing::HasSubstr;

namespace {

// Writes small content folders into a temporary directory, loads them through the engine and
// inspects the objects that come out. Beacon is the component under test, with numbers, an enum,
// references, a list and a private field. The SceneTest fixture writes a good folder with a build
// list, two scenes and a prefab; LoadError writes a second, bad one and returns the text of the
// error. Beacon also keeps a static count of its Awake calls, which shows how many components
// really came to life.
enum class Mode { Calm, Loud };

class Beacon : public Behaviour {
public:
    int power = 1;
    float range = 2.5f;
    Mode mode = Mode::Calm;
    Ref<GameObject> partner;
    Ref<Beacon> other;
    std::vector<Ref<GameObject>> chain;
    int _secret = 7;

    static inline int awakened = 0;
    void Awake() override { ++awakened; }

    // These names are the keys a scene file may use under a Beacon; any other key is reported as
    // an unknown field. The enum names stand in the order of the enumerators, so "Loud" reads as
    // Mode::Loud. A private field is refused in a scene file, yet cloning still copies it.
    static void Reflect(TypeBuilder<Beacon>& type) {
        type.Field("power", &Beacon::power)
            .Field("range", &Beacon::range)
            .EnumField("mode", &Beacon::mode, EnumNames{{"Calm", "Loud"}})
            .Field("partner", &Beacon::partner)
            .Field("other", &Beacon::other)
            .Field("chain", &Beacon::chain)
            .PrivateField("_secret", &Beacon::_secret);
    }
};

class SceneTest : public testing_support::EngineTest {
protected:
    SceneTest() {
        engine->types().Add<Beacon>("Beacon");
        // The count is static and outlives a single test, so it is cleared before each one.
        Beacon::awakened = 0;
        // The position in this list is the build index: First is 0 and Second is 1.
        WriteFile("content/build.json", R"({"scenes": ["First", "Second"]})");
        // Tower refers to Hut by id 2 before Hut appears in the file, and "1/Lamp" reaches the
        // child Lamp of the object with id 1. Overrides are keyed by the child's name and then by
        // component type. Ids inside an override belong to this scene, so partner 1 is Tower,
        // although id 1 inside the prefab is Post.
        WriteFile("content/scenes/First.json", R"({
            "settings": {"fixedDeltaTime": 0.01},
            "objects": [
              {"id": 1, "name": "Tower", "position": [0, 5, 0], "components": [
                  {"type": "Beacon", "power": 4, "mode": "Loud", "partner": 2, "other": 2,
                   "chain": [2, "1/Lamp"]}],
               "children": [{"name": "Lamp", "position": [0, 1, 0]}]},
              {"id": 2, "name": "Hut", "components": [{"type": "Beacon", "range": 0.5}]},
              {"id": 3, "prefab": "prefabs/Post.json", "name": "Post A", "position": [3, 0, 0],
               "overrides": {"Light": {"Beacon": {"power": 9, "partner": 1}}}}
            ]})");
        WriteFile("content/scenes/Second.json", R"({"objects": [{"name": "Field"}]})");
        // A prefab has its own ids: partner 2 here means Light, while id 2 in the scene First is
        // Hut.
        WriteFile("content/prefabs/Post.json", R"({"objects": [
              {"id": 1, "name": "Post", "components": [{"type": "Beacon", "partner": 2}],
               "children": [{"id": 2, "name": "Light", "components": [{"type": "Beacon"}]}]}]})");
        engine->scenes().SetContent(TempDir() / "content");
    }

    Beacon* BeaconOn(const std::string& name) {
        GameObject* object = GameObject::Find(name);
        return object ? object->GetComponent<Beacon>() : nullptr;
    }

    // Writes a one-scene content folder and returns the error its loading reports.
    std::string LoadError(const std::string& scene) {
        WriteFile("bad/build.json", R"({"scenes": ["Bad"]})");
        WriteFile("bad/scenes/Bad.json", scene);
        WriteFile("bad/prefabs/Post.json", R"({"objects": [{"name": "Post"}]})");
        // Switching the content folder does not unload the current scene, which lets a test check
        // afterwards that the old objects are still there.
        engine->scenes().SetContent(TempDir() / "bad");
        try {
            engine->scenes().LoadNow("Bad");
        } catch (const ContentError& e) {
            return e.what();
        }
        // An empty string means that the scene loaded without an error.
        return "";
    }
};

TEST_F(SceneTest, FieldsReferencesAndPrefabOverridesComeFromTheFile) {
    engine->scenes().LoadNow("First");
    Beacon* tower = BeaconOn("Tower");
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->power, 4);
    EXPECT_EQ(tower->mode, Mode::Loud);
    EXPECT_EQ(tower->partner.get(), GameObject::Find("Hut"));
    EXPECT_EQ(tower->other.get(), BeaconOn("Hut"));
    ASSERT_EQ(tower->chain.size(), 2u);
    EXPECT_EQ(tower->chain[1]->name(), "Lamp");
    // This is the world position: Tower stands at height 5 and Lamp sits 1 above it.
    EXPECT_FLOAT_EQ(GameObject::Find("Lamp")->transform().position().y, 6.0f);
    EXPECT_FLOAT_EQ(BeaconOn("Hut")->range, 0.5f);
    // The prefab's own reference stays inside the instance; the override points outward.
    EXPECT_EQ(BeaconOn("Post A")->partner.get(), GameObject::Find("Light"));
    EXPECT_EQ(BeaconOn("Light")->power, 9);
    EXPECT_EQ(BeaconOn("Light")->partner.get(), GameObject::Find("Tower"));
    EXPECT_FLOAT_EQ(engine->clock().fixedDeltaTime(), 0.01f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
    // The four are Tower, Hut, Post A and the Light inside Post A.
    EXPECT_EQ(Beacon::awakened, 4);
}

TEST_F(SceneTest, LoadAskedDuringAFrameHappensAtTheStartOfTheNext) {
    engine->scenes().LoadNow("First");
    GameObject* survivor = Create("Survivor");
    DontDestroyOnLoad(survivor);
    SceneManager::LoadScene(1);
    // The request is only noted, so the old scene is still whole until the next frame begins.
    EXPECT_NE(GameObject::Find("Tower"), nullptr);
    Step(1);
    EXPECT_EQ(GameObject::Find("Tower"), nullptr);
    EXPECT_NE(GameObject::Find("Field"), nullptr);
    EXPECT_EQ(GameObject::Find("Survivor"), survivor);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
}

TEST_F(SceneTest, AsyncLoadReportsDone) {
    engine->scenes().LoadNow("Second");
    auto operation = SceneManager::LoadSceneAsync("First");
    EXPECT_FALSE(operation->isDone());
    Step(1);
    EXPECT_TRUE(operation->isDone());
    EXPECT_TRUE(operation->succeeded());
    EXPECT_NE(GameObject::Find("Tower"), nullptr);
}

TEST_F(SceneTest, TheLastLoadAskedForInAFrameIsTheOneCarriedOut) {
    engine->scenes().LoadNow("Second");
    auto first = SceneManager::LoadSceneAsync("First");
    auto second = SceneManager::LoadSceneAsync("Second");
    EXPECT_TRUE(first->isDone());  // replaced: done, and never loaded
    EXPECT_FALSE(first->succeeded());
    Step(1);
    EXPECT_TRUE(second->succeeded());
    EXPECT_EQ(GameObject::Find("Tower"), nullptr);
    EXPECT_NE(GameObject::Find("Field"), nullptr);
}

TEST_F(SceneTest, SceneOutsideTheBuildListIsAnError) {
    engine->scenes().LoadNow("Second");
    // This name would lead to a real prefab file if it were used as a path, but it is checked
    // against the build list. The refused operation is done at once and has not succeeded.
    auto operation = SceneManager::LoadSceneAsync("../prefabs/Post");
    EXPECT_TRUE(operation->isDone());
    EXPECT_FALSE(operation->succeeded());
    EXPECT_TRUE(log.Contains("is not in the build list"));
    Step(1);
    // The refused request left nothing queued, so a further frame keeps the scene as it was.
    EXPECT_NE(GameObject::Find("Field"), nullptr);
    SceneManager::LoadScene(5);
    EXPECT_TRUE(log.Contains("There is no scene at build index 5."));
}

TEST_F(SceneTest, CloneRemapsReferencesInsideAndKeepsThoseOutside) {
    engine->scenes().LoadNow("First");
    GameObject* post = GameObject::Find("Post A");
    // The value is set at run time, since the file may not set it; the clone must carry the
    // current value, not the default 7.
    BeaconOn("Post A")->_secret = 11;
    GameObject* copy = Instantiate(*post);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Post A(Clone)");
    EXPECT_FLOAT_EQ(copy->transform().position().x, 3.0f);
    auto* copyBeacon = copy->GetComponent<Beacon>();
    // The search goes through the copy's own transform because there are now two objects named
    // Light, and a search by name alone could return the original's.
    GameObject* copyLight = &copy->transform().Find("Light")->gameObject();
    EXPECT_EQ(copyBeacon->partner.get(), copyLight);
    EXPECT_EQ(copyBeacon->_secret, 11);
    // The light's partner is outside the cloned subtree: the copy points at the same object.
    EXPECT_EQ(copyLight->GetComponent<Beacon>()->partner.get(), GameObject::Find("Tower"));
    // Four beacons woke with the scene, and the copy adds two, its own and that of its Light.
    EXPECT_EQ(Beacon::awakened, 6);
}

TEST_F(SceneTest, DestroyedReferenceReadsEmpty) {
    engine->scenes().LoadNow("First");
    Beacon* tower = BeaconOn("Tower");
    Destroy(GameObject::Find("Hut"));
    EXPECT_TRUE(tower->partner);  // still there until the end of the frame
    Step(1);
    EXPECT_FALSE(tower->partner);
    // A reference to a component empties together with the object that carried it.
    EXPECT_FALSE(tower->other);
}

// One broken scene and the pieces of text its error must contain, all of them. The scene is a
// std::string because one case has a NUL byte in the middle, where a plain C string would end.
struct BadContentCase {
    const char* name;
    std::string scene;
    std::vector<const char*> mentions;
};

class BadContentTest : public SceneTest, public testing::WithParamInterface<BadContentCase> {};

TEST_P(BadContentTest, IsOneClearErrorAndTheOldSceneStays) {
    // Second gives the failed load something to leave untouched. It holds no Beacon, so the count
    // of awakened ones starts at zero.
    engine->scenes().LoadNow("Second");
    std::string error = LoadError(GetParam().scene);
    ASSERT_FALSE(error.empty());
    for (const char* mention : GetParam().mentions)
        EXPECT_THAT(error, HasSubstr(mention));
    EXPECT_NE(GameObject::Find("Field"), nullptr);
    // Nothing of the broken scene may wake, not even where the fault lies in a later step. In the
    // DanglingReference case the Beacon type and its field are valid and only the id 99 is not,
    // yet its Awake must not have run.
    EXPECT_EQ(Beacon::awakened, 0);
}

// The number cases differ in where a value stops fitting. 1e400 is past a double and fails as
// JSON, while 1e39 and -1e300 fit a double but not a float, so the error can name the field or the
// item, counted from zero. Layer 4294967297 is 2^32 + 1 and would become a valid 1 if cut to 32
// bits before the range check. The NUL case passes its length explicitly so that text follows the
// NUL; the 15 characters before it are complete JSON by themselves, hence offset 15.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadContentTest,
    testing::Values(
        BadContentCase{"Malformed", R"({"objects": [)", {"scenes/Bad.json", "not valid JSON"}},
        BadContentCase{
            "UnknownComponent",
            R"({"objects": [{"id": 4, "name": "Ship", "components": [{"type": "Warp"}]}]})",
            {"scenes/Bad.json", "\"Ship\" (id 4)", "\"Warp\"", "unknown component"}},
        BadContentCase{
            "UnknownField",
            R"({"objects": [{"name": "Ship", "components": [{"type": "Beacon", "pwr": 1}]}]})",
            {"\"Ship\"", "\"Beacon\"", "field \"pwr\"", "unknown field"}},
        BadContentCase{
            "WrongType",
            R"({"objects": [{"name": "Ship", "components": [{"type": "Beacon", "power": "high"}]}]})",
            {"field \"power\"", "expected a whole number", "\"high\""}},
        BadContentCase{
            "BadEnum",
            R"({"objects": [{"name": "Ship", "components": [{"type": "Beacon", "mode": "Mad"}]}]})",
            {"field \"mode\"", "Calm, Loud"}},
        BadContentCase{
            "DanglingReference",
            R"({"objects": [{"name": "Ship", "components": [{"type": "Beacon", "partner": 99}]}]})",
            {"field \"partner\"", "no object with id 99"}},
        BadContentCase{
            "PrivateField",
            R"({"objects": [{"name": "Ship", "components": [{"type": "Beacon", "_secret": 1}]}]})",
            {"field \"_secret\"", "private"}},
        BadContentCase{"ComponentReferenceOfWrongKind",
                       R"({"objects": [{"id": 1, "name": "Rock"},
                                       {"name": "Ship", "components": [{"type": "Beacon", "other": 1}]}]})",
                       {"field \"other\"", "\"Rock\" has no component"}},
        BadContentCase{"PrefabOutsideContent",
                       R"({"objects": [{"prefab": "../../etc/passwd"}]})",
                       {"../../etc/passwd", "\"..\""}},
        BadContentCase{
            "MissingOverrideTarget",
            R"({"objects": [{"prefab": "prefabs/Post.json", "overrides": {"Nope": {}}}]})",
            {"override of \"Nope\""}},
        BadContentCase{"UnknownObjectKey",
                       R"({"objects": [{"name": "Ship", "postion": [0, 0, 0]}]})",
                       {"\"Ship\"", "unknown key \"postion\""}},
        BadContentCase{"GarbageAfterANulByte", std::string("{\"objects\": []}\0{{{ garbage", 25),
                       {"scenes/Bad.json", "not valid JSON", "NUL byte at offset 15"}},
        BadContentCase{"NumberPastEveryType",
                       R"({"objects": [{"name": "Ship", "position": [0, 1e400, 0]}]})",
                       {"scenes/Bad.json", "not valid JSON", "1e400"}},
        BadContentCase{
            "FloatPastItsRange",
            R"({"objects": [{"name": "Ship", "components": [{"type": "Beacon", "range": 1e39}]}]})",
            {"\"Ship\"", "field \"range\"", "within"}},
        BadContentCase{"PositionPastTheFloats",
                       R"({"objects": [{"name": "Ship", "position": [0, -1e300, 0]}]})",
                       {"\"Ship\"", "transform", "item 1"}},
        BadContentCase{
            "WholeNumberPastTheIntRange",
            R"({"objects": [{"name": "Ship", "components": [{"type": "Beacon", "power": 3000000000}]}]})",
            {"field \"power\"", "from -2147483648 to 2147483647"}},
        BadContentCase{
            "NegativeWholeNumberPastTheIntRange",
            R"({"objects": [{"name": "Ship", "components": [{"type": "Beacon", "power": -3000000000}]}]})",
            {"field \"power\"", "from -2147483648 to 2147483647"}},
        BadContentCase{"IdPastTheIntRange",
                       R"({"objects": [{"id": 99999999999, "name": "Ship"}]})",
                       {"\"Ship\"", "\"id\"", "whole number"}},
        BadContentCase{"LayerThatWrapsIntoRange",
                       R"({"objects": [{"name": "Ship", "layer": 4294967297}]})",
                       {"\"Ship\"", "\"layer\"", "0 to 31"}}),
    [](const testing::TestParamInfo<BadContentCase>& info) { return info.param.name; });

// Two shapes of nesting are tried, each 100000 levels deep: objects within children, and bare
// arrays as the value of a field. The limit has to hold for both and be reported as an ordinary
// content error, because a recursive walk that deep could exhaust the stack.
TEST_F(SceneTest, NestingTooDeepToWalkIsAnError) {
    const int levels = 100000;
    std::string children;
    for (int i = 0; i < levels; ++i)
        children += R"({"name": "Box", "children": [)";
    for (int i = 0; i < levels; ++i)
        children += "]}";
    // The opening brackets come first and the closing ones after, so the value is well-formed JSON
    // and depth is what gets it refused.
    std::string value(levels, '[');
    value += std::string(levels, ']');
    for (const std::string& scene :
         {R"({"objects": [)" + children + "]}",
          R"({"objects": [{"name": "Ship", "components": [{"type": "Beacon", "power": )" + value +
              "}]}]}"}) {
        std::string error = LoadError(scene);
        EXPECT_THAT(error, HasSubstr("scenes/Bad.json"));
        EXPECT_THAT(error, HasSubstr("nest more than"));
    }
}

TEST_F(SceneTest, PrefabThatContainsItselfIsAnError) {
    // LoadError writes into the same folder but touches only build.json, Bad.json and Post.json,
    // so this prefab is still there when the scene asks for it. Expanding it without a check for
    // cycles would never come to an end.
    WriteFile("bad/prefabs/Loop.json", R"({"objects": [{"prefab": "prefabs/Loop.json"}]})");
    std::string error = LoadError(R"({"objects": [{"prefab": "prefabs/Loop.json"}]})");
    EXPECT_THAT(error, HasSubstr("contains itself"));
}

}  // namespace
