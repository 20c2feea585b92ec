// Values no component can work with, in a scene the whole game loads: each is a load error
// naming the object, the component and the field, and the value never reaches the game. The
// same rules hold for a script's `set` while the game runs.

#include "tests/support/GameTest.h"

#include "engine/core/Content.h"
#include "engine/core/GameObject.h"

#include <gmock/gmock.h>

using testing::HasSubstr;

namespace {

// Each case is one scene object holding a value that loading must refuse. The parameterised test
// wraps the object in a scene, expects a ContentError, and looks in its text for the file, the
// object's name and the case's own fragments. Afterwards it checks that no such object exists. A
// separate test sends a bad value through the input script to an object already loaded, and reads
// the field back from the log.
struct ImpossibleCase {
    const char* name;
    const char* object;  // one object entry of the scene
    std::vector<const char*> mentions;
};

// On the game's own content, so that prefab instances resolve.
class ImpossibleValueTest : public testing_support::GameTest,
                            public testing::WithParamInterface<ImpossibleCase> {
protected:
    // Of the cases below, only OverrideOfNoIndex names a prefab and so relies on this folder.
    ImpossibleValueTest() : GameTest({}, SKYLARK_CONTENT_DIR) {}
};

TEST_P(ImpossibleValueTest, IsALoadErrorNamingTheField) {
    try {
        // The case supplies only the object's own JSON; the text around it makes a scene with that
        // single object.
        LoadSceneText(std::string(R"({"objects": [)") + GetParam().object + "]}");
        // Reached only when loading did not throw. The catch below takes ContentError alone, so
        // any other kind of exception fails the test too.
        FAIL() << "the scene loaded";
    } catch (const engine::ContentError& e) {
        EXPECT_THAT(e.what(), HasSubstr("scene.json"));
        // The quotes are part of the match, and every case must call its object Thing for this
        // check and the last one to mean anything.
        EXPECT_THAT(e.what(), HasSubstr("\"Thing\""));
        for (const char* mention : GetParam().mentions)
            EXPECT_THAT(e.what(), HasSubstr(mention));
    }
    // A refused object must not be left behind half built, so the name has to be unknown after the
    // error.
    EXPECT_EQ(engine::GameObject::Find("Thing"), nullptr);
}

// Several cases sit right at a limit. A mass of 0 is refused because mass must be more than 0,
// while drag may be 0 and is tried with -2. A field of view of 0 or 180 falls just outside 1 to
// 179. The terrain's 3e35 still fits in a float, so only a range check can stop it, whereas the
// scale of 1e300 is beyond what a float holds. Scale is tried both as a single number and with one
// flat axis. A new case needs a unique name made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImpossibleValueTest,
    testing::Values(
        ImpossibleCase{"NoMass",
                       R"({"name": "Thing", "components": [{"type": "Rigidbody", "mass": 0}]})",
                       {"\"Rigidbody\"", "field \"mass\"", "more than 0", "got 0"}},
        ImpossibleCase{"NegativeMass",
                       R"({"name": "Thing", "components": [{"type": "Rigidbody", "mass": -1}]})",
                       {"field \"mass\"", "more than 0"}},
        ImpossibleCase{"NegativeDrag",
                       R"({"name": "Thing", "components": [{"type": "Rigidbody", "drag": -2}]})",
                       {"field \"drag\"", "0 or more"}},
        ImpossibleCase{
            "NegativeBoxSize",
            R"({"name": "Thing", "components": [{"type": "BoxCollider", "size": [1, -1, 1]}]})",
            {"\"BoxCollider\"", "field \"size\"", "less than 0"}},
        ImpossibleCase{
            "NegativeSphereRadius",
            R"({"name": "Thing", "components": [{"type": "SphereCollider", "radius": -0.5}]})",
            {"\"SphereCollider\"", "field \"radius\""}},
        ImpossibleCase{
            "NegativeCapsuleHeight",
            R"({"name": "Thing", "components": [{"type": "CapsuleCollider", "height": -2}]})",
            {"\"CapsuleCollider\"", "field \"height\""}},
        ImpossibleCase{
            "NegativeWheelRadius",
            R"({"name": "Thing", "components": [{"type": "WheelCollider", "radius": -1}]})",
            {"\"WheelCollider\"", "field \"radius\""}},
        ImpossibleCase{"NegativeShadowRadius",
                       R"({"name": "Thing", "components": [{"type": "BlobShadow", "radius": -1}]})",
                       {"\"BlobShadow\"", "field \"radius\""}},
        ImpossibleCase{"NoFieldOfView",
                       R"({"name": "Thing", "components": [{"type": "Camera", "fieldOfView": 0}]})",
                       {"\"Camera\"", "field \"fieldOfView\"", "from 1 to 179"}},
        ImpossibleCase{
            "FieldOfViewOfAHalfTurn",
            R"({"name": "Thing", "components": [{"type": "Camera", "fieldOfView": 180}]})",
            {"field \"fieldOfView\"", "from 1 to 179"}},
        ImpossibleCase{
            "TerrainPastAnyLevel",
            R"({"name": "Thing", "components": [{"type": "Terrain", "size": [3e35, 0, 3e35]}]})",
            {"\"Terrain\"", "field \"size\"", "from 0 to 1000000"}},
        ImpossibleCase{"HeightFieldPastAnyLevel",
                       R"({"name": "Thing", "components": [{"type": "TerrainCollider",
                          "size": [1e7, 0, 10]}]})",
                       {"\"TerrainCollider\"", "field \"size\""}},
        ImpossibleCase{"NoScale", R"({"name": "Thing", "scale": 0})", {"transform", "scale of 0"}},
        ImpossibleCase{
            "FlatScale", R"({"name": "Thing", "scale": [1, 0, 1]})", {"transform", "scale of 0"}},
        ImpossibleCase{
            "ScalePastTheFloats", R"({"name": "Thing", "scale": 1e300})", {"transform", "within"}},
        ImpossibleCase{"RotationOfNoLength",
                       R"({"name": "Thing", "rotation": [0, 0, 0, 0]})",
                       {"transform", "length other than 0"}},
        ImpossibleCase{"OverrideOfNoIndex",
                       R"({"name": "Thing", "prefab": "prefabs/pickups/star.json",
                          "overrides": {"": {"PickupSphere#x": {}}}})",
                       {"PickupSphere#x", "Type#N"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A script's `set` meets the same rules: the error names the line, the field keeps its value.
class ImpossibleValueSetTest : public testing_support::GameTest {};

TEST_F(ImpossibleValueSetTest, IsRefusedNamingTheScriptLine) {
    // No mass is given, so the body starts with the component's default, which the last check
    // relies on.
    LoadSceneText(R"({"objects": [{"name": "Thing", "components": [{"type": "Rigidbody"}]}]})");
    // The dump follows the refused set, so it shows what the field holds afterwards. It also shows
    // that the script carries on after an error.
    runtime->script().Parse("0 set Thing Rigidbody mass -3\n0 dump Thing Rigidbody\n", "s.txt");
    Step(1);
    EXPECT_TRUE(log.Contains("Input script line 1: mass: must be more than 0, got -3"));
    // Still the default: the -3 was neither stored nor clamped to some other value.
    EXPECT_TRUE(log.Contains("\"mass\":1.0"));
}

}  // namespace
