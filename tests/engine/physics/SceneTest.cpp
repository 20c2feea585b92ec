// The physics components as scenes write them, and the physics settings of a scene.

#include "tests/engine/physics/PhysicsTest.h"

#include "engine/core/TypeRegistry.h"

using namespace physics_testing;

namespace {

// Loads scenes from JSON text and checks that physics components and settings arrive as written,
// then steps the result to see that the values take effect. It also covers the registered types
// and their defaults, and bad settings, which must log one error and leave gravity at its default.
// A second fixture registers the component types without adding a physics world. With it the tests
// show what components and queries do when no world exists, or when it is removed while its
// objects live on.
class PhysicsSceneTest : public PhysicsTest {};

TEST_F(PhysicsSceneTest, ScenesBuildBodiesAndCollidersFromTheirFields) {
    LoadSceneText(R"({
      "settings": {"gravity": [0, -20, 0]},
      "objects": [
        {"id": 1, "name": "Ground", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [10, 1, 10], "friction": 0.9}]},
        {"id": 2, "name": "Crate", "position": [0, 5, 0], "layer": 3,
         "components": [
           {"type": "Rigidbody", "mass": 4, "drag": 0.5, "angularDrag": 0.2,
            "useGravity": true, "isKinematic": false},
           {"type": "BoxCollider", "size": [1, 2, 1], "center": [0, 1, 0], "bounciness": 0.1}
         ],
         "children": [
           {"id": 3, "name": "Pill", "position": [3, 0, 0],
            "components": [{"type": "CapsuleCollider", "radius": 0.2, "height": 1,
                            "direction": "Z", "isTrigger": true}]},
           {"id": 4, "name": "Wheel",
            "components": [{"type": "WheelCollider", "radius": 0.4, "suspensionDistance": 0.2,
                            "spring": 100, "damper": 10, "targetPosition": 0.3,
                            "motorTorque": 1, "brakeTorque": 2, "center": [0, 5, 0]}]}
         ]},
        {"id": 5, "name": "Ball", "position": [5, 1, 0],
         "components": [{"type": "SphereCollider", "radius": 0.7}]},
        {"id": 6, "name": "Land",
         "components": [{"type": "TerrainCollider", "samplesX": 2, "samplesZ": 2,
                         "heights": [0, 0, 1, 1], "size": [4, 0, 4]}]},
        {"id": 7, "name": "Roof",
         "components": [{"type": "MeshCollider", "vertices": [[0, 9, 0], [1, 9, 0], [0, 9, 1]],
                         "triangles": [0, 1, 2]}]}
      ]})");

    GameObject* crate = GameObject::Find("Crate");
    ASSERT_NE(crate, nullptr);
    auto* body = crate->GetComponent<Rigidbody>();
    EXPECT_EQ(body->mass(), 4);
    EXPECT_EQ(body->drag(), 0.5f);
    EXPECT_EQ(body->angularDrag(), 0.2f);
    auto* box = crate->GetComponent<BoxCollider>();
    EXPECT_EQ(box->size, Vector3(1, 2, 1));
    EXPECT_EQ(box->center, Vector3(0, 1, 0));
    EXPECT_EQ(box->bounciness, 0.1f);
    auto* pill = GameObject::Find("Pill")->GetComponent<CapsuleCollider>();
    EXPECT_EQ(pill->direction, CapsuleDirection::Z);
    EXPECT_TRUE(pill->isTrigger);
    // Pill has no Rigidbody of its own, so its collider must attach to the one on its parent,
    // Crate.
    EXPECT_EQ(pill->attachedRigidbody(), body);
    auto* wheel = GameObject::Find("Wheel")->GetComponent<WheelCollider>();
    EXPECT_EQ(wheel->radius, 0.4f);
    EXPECT_EQ(wheel->targetPosition, 0.3f);
    EXPECT_EQ(wheel->center, Vector3(0, 5, 0));  // too high to reach the ground
    EXPECT_EQ(wheel->brakeTorque, 2.0f);
    // Two samples along x and two along z make four heights.
    EXPECT_EQ(GameObject::Find("Land")->GetComponent<TerrainCollider>()->heights.size(), 4u);
    // Three indices, so one triangle.
    EXPECT_EQ(GameObject::Find("Roof")->GetComponent<MeshCollider>()->triangles.size(), 3u);
    EXPECT_EQ(Physics::gravity(), Vector3(0, -20, 0));

    Steps(1);
    // Drag works on the velocity a step starts with: none yet.
    EXPECT_NEAR(body->velocity().y, -20 * 0.02f, 1e-4f);
    Steps(1);
    // The first step leaves -0.4 m/s. The second keeps 1 - 0.5 · 0.02 = 0.99 of that and adds
    // another -0.4, which makes -0.4 · 1.99 = -0.796.
    EXPECT_NEAR(body->velocity().y, -20 * 0.02f * (2 - 0.5f * 0.02f), 1e-4f);
    // The ray's path crosses the Roof triangle at y = 9, since 0.2 + 0.2 is less than 1, and also
    // Crate and Ground below it. The check says only that something is hit, not what.
    EXPECT_TRUE(Physics::Raycast({0.2f, 20, 0.2f}, {0, -1, 0}));
    Steps(150);
    // The box is 2 high with its centre 1 above the origin, so its bottom is level with the origin
    // and Crate rests at y = 0 on the ground's top.
    EXPECT_NEAR(crate->transform().position().y, 0, 0.03f) << "the box sits on its centre offset";
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PhysicsSceneTest, EveryPhysicsComponentIsRegistered) {
    for (const char* name : {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider",
                             "MeshCollider", "TerrainCollider", "WheelCollider"}) {
        const TypeInfo* type = engine->types().Find(name);
        // ASSERT stops the test at a missing type, since the next line dereferences the pointer.
        // The name is streamed to show which one failed.
        ASSERT_NE(type, nullptr) << name;
        EXPECT_TRUE(type->create) << name;
    }
    const TypeInfo* box = engine->types().Find("BoxCollider");
    EXPECT_NE(box->FindField("isTrigger"), nullptr) << "the fields of Collider are shared";
    // Defaults are held as JSON values, so a vector is compared with an array of three numbers.
    EXPECT_EQ(box->FindField("size")->defaultValue, Json::array({1.0, 1.0, 1.0}));
    EXPECT_EQ(engine->types().Find("Rigidbody")->FindField("angularDrag")->defaultValue, 0.05f);
}

TEST_F(PhysicsSceneTest, ASceneWithoutSettingsFallsAtEarthsGravity) {
    // Clears gravity first, so that the check can pass only if loading a scene without settings
    // puts the default back, not because the value was never touched.
    Physics::SetGravity({0, 0, 0});
    LoadSceneText(R"({"objects": []})");
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
}

struct BadSetting {
    // A JSON object, spliced as it stands into the scene text after the "settings" key.
    const char* settings;
    // Only a part of the message that must appear in it, so the rest of the wording may change.
    const char* error;
};

class BadSettingTest : public PhysicsTest, public testing::WithParamInterface<BadSetting> {};

TEST_P(BadSettingTest, IsReportedAndTheDefaultKept) {
    LoadSceneText(std::string(R"({"settings": )") + GetParam().settings + R"(, "objects": []})");
    // Exactly one error, so a bad setting is not reported twice. ASSERT guards the indexing on the
    // next line.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(GetParam().error), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
}

// The cases are a value of the wrong type, a vector with two numbers where three are needed, a
// pair with a layer that is refused, and a number in place of a list. The third expects the index
// of the faulty pair in the message.
INSTANTIATE_TEST_SUITE_P(
    Settings, BadSettingTest,
    testing::Values(BadSetting{R"({"gravity": "down"})", "settings.gravity"},
                    BadSetting{R"({"gravity": [0, -9]})", "settings.gravity"},
                    BadSetting{R"({"ignoreLayerCollisions": [[1, 40]]})", "item 0"},
                    BadSetting{R"({"ignoreLayerCollisions": 3})", "a list of layer pairs"}));

// Without a physics world the components keep their settings and do nothing.
class NoPhysicsWorldTest : public testing_support::EngineTest {
protected:
    // No PhysicsWorld is added in this fixture, so the types are registered by hand.
    NoPhysicsWorldTest() { RegisterPhysicsTypes(engine->types()); }
};

TEST_F(NoPhysicsWorldTest, ComponentsDoNothingAndQueriesFindNothing) {
    GameObject* object = Create("Thing");
    object->AddComponent<BoxCollider>();
    object->AddComponent<WheelCollider>()->motorTorque = 5;
    auto* body = object->AddComponent<Rigidbody>();
    body->SetVelocity({1, 2, 3});
    body->AddForce({10, 0, 0});
    body->AddTorque({0, 1, 0}, ForceMode::Impulse);
    body->SetKinematic(true);
    body->SetMass(3);
    // With no world to carry out the move in a step, the transform itself must end up at the
    // target, as the position check below shows.
    body->MovePosition({0, 1, 0});
    Step(10, kStep);
    // The velocity stays as it was set: the force adds nothing, and the switch to kinematic does
    // not clear it as it does when a world is running.
    EXPECT_EQ(body->velocity(), Vector3(1, 2, 3));
    EXPECT_EQ(object->transform().position(), Vector3(0, 1, 0));
    // The object has a BoxCollider, but no world works out mass properties from it, so the centre
    // stays at zero.
    EXPECT_EQ(body->centerOfMass(), Vec3::zero);
    // The ray runs straight through the place where the object's box is, yet finds nothing, as no
    // world holds the shape.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 10).empty());
    Physics::IgnoreLayerCollision(1, 2);
    // With no world the pair is not remembered, so asking for it gives false even right after it
    // was set.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(1, 2));
    // Destroying the object and running one more frame takes the components through their teardown
    // without a world.
    Destroy(object);
    Step(1, kStep);
}

TEST_F(NoPhysicsWorldTest, APhysicsWorldGoneBeforeItsObjectsLeavesThemStill) {
    GameObject* object = Create("Ball");
    object->transform().SetPosition({0, 10, 0});
    object->AddComponent<SphereCollider>();
    // Declared outside the block because the body outlives the physics world and is read after it.
    Rigidbody* body = nullptr;
    {
        PhysicsWorld physics;
        engine->AddModule(physics);
        body = object->AddComponent<Rigidbody>();
        Step(25, kStep);
        // Taken out of the engine before the block ends and destroys the world, so that later
        // frames do not call into it.
        engine->RemoveModule(physics);
    }
    Vector3 at = object->transform().position();
    // 25 steps are 0.5 s, enough to fall more than a metre and reach about -4.9 m/s. The velocity
    // check therefore has a clear margin.
    EXPECT_LT(at.y, 10);
    EXPECT_LT(body->velocity().y, -1) << "keeps the velocity it had";
    Step(10, kStep);
    EXPECT_EQ(object->transform().position(), at);
    // Disabling the components after the world has gone must work without reaching for it.
    object->GetComponent<SphereCollider>()->SetEnabled(false);
    body->SetEnabled(false);
}

}  // namespace
