// Colliders joining and leaving bodies, and changes made to them while the game runs.

#include "tests/engine/physics/PhysicsTest.h"

#include <gmock/gmock.h>

using namespace physics_testing;
using testing::ElementsAre;

namespace {

class ColliderTest : public PhysicsTest {
protected:
    // The ground is 1 thick with its centre at -0.5, so its top lies at y = 0 and a resting body's
    // height can be read straight from its shape.
    ColliderTest() { StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20}); }
};

// No step is taken here: attachedRigidbody has to be right as soon as a body is added or switched
// off. A body on the collider's own object comes before one further up, and a disabled one is
// passed over.
TEST_F(ColliderTest, ACollidersBodyIsTheNearestOneAbove) {
    GameObject* root = Create("Root");
    GameObject* child = Create("Child");
    child->SetParent(root);
    auto* box = child->AddComponent<BoxCollider>();
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    auto* body = root->AddComponent<Rigidbody>();  // after the collider: it takes it in
    EXPECT_EQ(box->attachedRigidbody(), body);
    auto* inner = child->AddComponent<Rigidbody>();
    EXPECT_EQ(box->attachedRigidbody(), inner);
    inner->SetEnabled(false);
    EXPECT_EQ(box->attachedRigidbody(), body);
    body->SetEnabled(false);
    EXPECT_EQ(box->attachedRigidbody(), nullptr) << "static again";
}

// A box two levels below a body, and what it moves with after one change and a step.
struct BodyChange {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture. They get the objects
    // they need as arguments, named by their place in the hierarchy.
    void (*change)(World& world, GameObject& outer, GameObject& middle, GameObject& leaf,
                   GameObject& other);
    const char* movesWith;  // the body's object, or "" for none
};

class ColliderBodyTest : public ColliderTest, public testing::WithParamInterface<BodyChange> {};

// Builds Outer > Middle > Leaf with a body on Outer and a box on Leaf, and a separate body 10
// units away. Gravity is off so that nothing drifts, and the changes made in the table are the
// sole reason for the box to change its body.
TEST_P(ColliderBodyTest, FollowsTheHierarchyAndTheBodiesInIt) {
    auto body = [this](const std::string& name, float x) {
        GameObject* object = Create(name);
        object->transform().SetPosition({x, 5, 0});
        object->AddComponent<Rigidbody>()->SetUseGravity(false);
        return object;
    };
    GameObject* outer = body("Outer", 0);
    GameObject* other = body("Other", 10);
    GameObject* middle = Create("Middle");
    middle->SetParent(outer, false);
    GameObject* leaf = Create("Leaf");
    leaf->SetParent(middle, false);
    auto* box = leaf->AddComponent<BoxCollider>();
    // Lets the physics take the box in as part of Outer first, so the change has an existing
    // attachment to undo.
    Steps(2);
    ASSERT_EQ(box->attachedRigidbody(), outer->GetComponent<Rigidbody>());

    GetParam().change(world(), *outer, *middle, *leaf, *other);
    Steps(2);
    // Read again after the steps, since the change may have disabled or destroyed the earlier
    // body. Null stands for a static collider and is compared as an empty name.
    Rigidbody* now = box->attachedRigidbody();
    EXPECT_EQ(now ? now->gameObject().name() : "", GetParam().movesWith);
    // Its shape is where the body it moves with puts it.
    Vector3 above = leaf->transform().position() + Vector3{0, 3, 0};
    // Aimed from the leaf's own position, so it does not matter whether the change moved the leaf.
    // The ray runs from y = 8 down to 3 and ends above the ground, which leaves the box as the
    // thing to hit.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(above, {0, -1, 0}, hit, 5));
    EXPECT_EQ(hit.collider, box);
    EXPECT_EQ(hit.rigidbody, now);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ColliderBodyTest,
    testing::Values(
        BodyChange{"ItsObjectMovedUnderAnotherBody",
                   [](World&, GameObject&, GameObject&, GameObject& leaf, GameObject& other) {
                       leaf.SetParent(&other);
                   },
                   "Other"},
        BodyChange{"ItsParentMovedUnderAnotherBody",
                   [](World&, GameObject&, GameObject& middle, GameObject&, GameObject& other) {
                       // The box's own parent stays the same here; the change is one level further
                       // up and still has to reach it.
                       middle.SetParent(&other);
                   },
                   "Other"},
        BodyChange{"ItsObjectMovedToTheTop",
                   [](World&, GameObject&, GameObject&, GameObject& leaf, GameObject&) {
                       leaf.SetParent(nullptr);
                   },
                   ""},
        BodyChange{"ABodyAddedBetween",
                   [](World&, GameObject&, GameObject& middle, GameObject&, GameObject&) {
                       // The new body is nearer than Outer's, so it takes the box over although
                       // nothing was done to the box itself.
                       middle.AddComponent<Rigidbody>()->SetUseGravity(false);
                   },
                   "Middle"},
        BodyChange{"ABodyAddedToItsOwnObject",
                   [](World&, GameObject&, GameObject&, GameObject& leaf, GameObject&) {
                       leaf.AddComponent<Rigidbody>()->SetUseGravity(false);
                   },
                   "Leaf"},
        BodyChange{"ItsBodySwitchedOff",
                   [](World&, GameObject& outer, GameObject&, GameObject&, GameObject&) {
                       outer.GetComponent<Rigidbody>()->SetEnabled(false);
                   },
                   ""},
        BodyChange{"ItsBodyDestroyed",
                   [](World& world, GameObject& outer, GameObject&, GameObject&, GameObject&) {
                       // Just the component goes. Outer stays as a parent without a body, and the
                       // box must not keep pointing at the destroyed one.
                       world.Destroy(outer.GetComponent<Rigidbody>());
                   },
                   ""},
        BodyChange{"ItsBodySwitchedOffAfterItMovedUnderIt",
                   [](World&, GameObject&, GameObject&, GameObject& leaf, GameObject& other) {
                       // Both changes fall between the same two steps. The box ends up static: it
                       // has left Outer, and the body it came under is off before a step has run.
                       leaf.SetParent(&other);
                       other.GetComponent<Rigidbody>()->SetEnabled(false);
                   },
                   ""}),
    [](const testing::TestParamInfo<BodyChange>& info) { return std::string(info.param.what); });

TEST_F(ColliderTest, ABodyFallsWithTheCollidersItGainsAndLoses) {
    Rigidbody* body = Ball("Ball", {0, 3, 0});
    GameObject* leg = Create("Leg");
    leg->SetParent(&body->gameObject(), false);
    leg->transform().SetLocalPosition({0, -1, 0});
    auto* legBox = leg->AddComponent<BoxCollider>();
    Steps(100);
    // The leg's centre is 1 below the ball's and the box reaches 0.5 further down, so the ball's
    // centre stands at 1.5.
    EXPECT_NEAR(body->transform().position().y, 1.5f, 0.03f) << "stands on its leg";

    // Takes the leg out of the body's shape while it is standing on it. The ball then drops until
    // its own radius of 0.5 holds it up.
    legBox->SetEnabled(false);
    Steps(100);
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.03f) << "rests on the ball";
}

TEST_F(ColliderTest, ChangesToTheShapeAreTakenUpBeforeTheNextStep) {
    Rigidbody* body = Ball("Ball", {0, 0.5f, 0});
    auto* sphere = body->gameObject().GetComponent<SphereCollider>();
    Steps(20);
    // A plain field write with no call to report it, so the physics has to notice the new radius
    // by itself before it steps. The ball grows into the ground and is pushed up until its centre
    // is at 1.
    sphere->radius = 1;
    Steps(60);
    EXPECT_NEAR(body->transform().position().y, 1, 0.03f);
    body->transform().SetLocalScale({2, 2, 2});
    Steps(60);
    // The scale multiplies the radius, 1 * 2 = 2.
    EXPECT_NEAR(body->transform().position().y, 2, 0.03f);
    // The offset is scaled as well: 1 * 2 puts the sphere's centre 2 above the object. The sphere
    // still rests at height 2, so the object itself comes down to 0.
    sphere->center = {0, 1, 0};
    Steps(60);
    EXPECT_NEAR(body->transform().position().y, 0, 0.05f);
}

TEST_F(ColliderTest, TurningIntoATriggerEndsTheContactAndLetsTheBodyThrough) {
    GameObject* floor = StaticBox("Floor", {0, 2, 0}, {4, 0.2f, 4});
    auto* floorBox = floor->GetComponent<Collider>();
    Rigidbody* body = Ball("Ball", {0, 3, 0});
    auto* log = body->gameObject().AddComponent<ContactLog>();
    Steps(50);
    // Changed while the ball rests on the floor at 2.1 + 0.5 = 2.6. The contact has to end before
    // the overlap begins, so the exit from the collision is expected ahead of the trigger's enter.
    floorBox->isTrigger = true;
    Steps(50);
    EXPECT_THAT(log->own, ElementsAre("Ball CollisionEnter Floor", "Ball CollisionExit Floor",
                                      "Ball TriggerEnter Floor", "Ball TriggerExit Floor",
                                      "Ball CollisionEnter Ground"));
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.03f);
}

TEST_F(ColliderTest, AStaticColliderMovedByTheGameIsWhereItWasPut) {
    GameObject* shelf = StaticBox("Shelf", {0, 5, 0}, {2, 0.2f, 2});
    Rigidbody* body = Ball("Ball", {0, 6, 0});
    Steps(60);
    // The shelf's top is at 5.1 and the ball's radius is 0.5. The ASSERT makes sure the ball lies
    // on the shelf before it is taken away.
    ASSERT_NEAR(body->transform().position().y, 5.6f, 0.03f);
    // Moved through its transform alone. The ball had come to rest, and it has to start falling
    // again once its support is gone.
    shelf->transform().SetPosition({10, 5, 0});
    Steps(60);
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.03f);
}

// A static box two levels below the top, and one change on its way up: after a step the box is
// where its transforms and fields put it.
struct PlacementChange {
    const char* what;
    // Gets the objects from the top down and the collider, so a case can change a transform at one
    // of the three levels or a field of the box.
    void (*change)(GameObject& top, GameObject& middle, GameObject& box, BoxCollider& collider);
};

class StaticPlacementTest : public ColliderTest,
                            public testing::WithParamInterface<PlacementChange> {};

// The box starts at (3, 4, 0), from Top's height and Middle's offset. After the change a single
// step has to be enough for the physics to find it in its new place.
TEST_P(StaticPlacementTest, FollowsEveryChangeOnItsWayUp) {
    GameObject* top = Create("Top");
    top->transform().SetPosition({0, 4, 0});
    GameObject* middle = Create("Middle");
    middle->SetParent(top, false);
    middle->transform().SetLocalPosition({3, 0, 0});
    GameObject* box = Create("Box");
    box->SetParent(middle, false);
    auto* collider = box->AddComponent<BoxCollider>();
    Steps(2);
    GetParam().change(*top, *middle, *box, *collider);
    Steps(1);
    // Straight down onto the middle of the box's top face, as its transforms place it.
    Vector3 topFace =
        box->transform().TransformPoint(collider->center + Vector3{0, collider->size.y / 2, 0});
    RaycastHit hit;
    // The ray is long enough to reach the ground if the box is not where it should be, so the
    // check of the collider tells a stale place from a right one.
    ASSERT_TRUE(Physics::Raycast(topFace + Vector3{0, 10, 0}, {0, -1, 0}, hit, 20));
    EXPECT_EQ(hit.collider, collider);
    // Catches a shape that is in the right place but kept its old height, as after a change of
    // scale, centre or size.
    EXPECT_NEAR(hit.point.y, topFace.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StaticPlacementTest,
    testing::Values(
        PlacementChange{"ItsOwnPosition",
                        [](GameObject&, GameObject&, GameObject& box, BoxCollider&) {
                            // Puts the box at (3, 6, 1).
                            box.transform().SetLocalPosition({0, 2, 1});
                        }},
        PlacementChange{"ItsParentsPosition",
                        [](GameObject&, GameObject& middle, GameObject&, BoxCollider&) {
                            // Puts the box at (-5, 5, 2) without touching its own transform.
                            middle.transform().SetLocalPosition({-5, 1, 2});
                        }},
        PlacementChange{"TheTopsTurn",
                        [](GameObject& top, GameObject&, GameObject&, BoxCollider&) {
                            // The box hangs 3 out from the top's axis, so a quarter turn swings it
                            // round to x = 0 and 3 along z. Its height stays the same, and the ray
                            // finds it by its place alone.
                            top.transform().SetRotation(Euler({0, 90, 0}));
                        }},
        PlacementChange{"ItsParentsScale",
                        [](GameObject&, GameObject& middle, GameObject&, BoxCollider&) {
                            // Makes the box three times as high through its parent; its centre
                            // stays at y = 4.
                            middle.transform().SetLocalScale({1, 3, 1});
                        }},
        PlacementChange{"ItsCentre",
                        [](GameObject&, GameObject&, GameObject&, BoxCollider& collider) {
                            collider.center = {0, 1.5f, 0};
                        }},
        PlacementChange{"ItsSize",
                        [](GameObject&, GameObject&, GameObject&, BoxCollider& collider) {
                            // The top face rises to 4 + 4 / 2 = 6.
                            collider.size = {1, 4, 1};
                        }},
        PlacementChange{"ItsParent", [](GameObject& top, GameObject&, GameObject& box,
                                        BoxCollider&) { box.SetParent(&top, false); }}),
    [](const testing::TestParamInfo<PlacementChange>& info) {
        return std::string(info.param.what);
    });

// The ray runs from 10 down to 5.1, far enough to enter the box, whose top is at 5.5, and well
// short of the ground. A hit can therefore come just from the box, and the two masks tell whether
// it is found under layer 5 or still under its old one.
TEST_F(ColliderTest, AStaticColliderMovedToAnotherLayerIsLookedForThere) {
    GameObject* box = StaticBox("Box", {0, 5, 0}, {1, 1, 1});
    Steps(2);
    box->SetLayer(5);
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 4.9f, ~(1 << 5)));
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 4.9f, 1 << 5));
}

TEST_F(ColliderTest, ATriggerMovesWithItsBody) {
    GameObject* zone = Zone("Still", {10, 5, 0}, {2, 2, 2});
    auto* zoneLog = zone->AddComponent<ContactLog>();
    Rigidbody* body = FreeBall("Carrier", {0, 5, 0});
    GameObject* sensor = Create("Sensor");
    sensor->SetParent(&body->gameObject(), false);
    auto* sphere = sensor->AddComponent<SphereCollider>();
    // The sensor has no body of its own and belongs to its parent's, so it has to be carried along
    // by the velocity given to that body.
    sphere->isTrigger = true;
    sphere->radius = 2;
    auto* carrierLog = body->gameObject().AddComponent<ContactLog>();
    body->SetVelocity({5, 0, 0});
    // The zone spans x from 9 to 11. With a radius of 2 the sensor touches it while the carrier is
    // between 7 and 13, so at 5 units a second the run has to cover at least 2.6 seconds for the
    // last exit.
    Steps(200);
    // The wide sensor reaches the zone first and leaves it last.
    EXPECT_THAT(zoneLog->own, ElementsAre("Still TriggerEnter Sensor", "Still TriggerEnter Carrier",
                                          "Still TriggerExit Carrier", "Still TriggerExit Sensor"));
    // The carrier's object hears for its sensor too.
    EXPECT_EQ(carrierLog->own.size(), 4u);
    // Passing through the zone must not slow the body down: triggers report contacts and do not
    // push.
    EXPECT_NEAR(body->velocity().x, 5, 1e-4f);
}

// A mesh under a body's object is kept as a static collider, with a warning in the log. It can
// still be hit by a ray, but the hit names no body.
TEST_F(ColliderTest, MeshesDoNotJoinABody) {
    Rigidbody* body = Ball("Ball", {0, 5, 0});
    GameObject* part = Create("Part");
    part->SetParent(&body->gameObject(), false);
    part->transform().SetLocalPosition({5, 0, 0});
    auto* mesh = part->AddComponent<MeshCollider>();
    // One flat triangle, placed by its object around (5, 5, 0). The ray below comes down through
    // its inside, above the ground.
    mesh->SetMesh({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}}, {0, 1, 2});
    Steps(1);
    EXPECT_TRUE(log.Contains("MeshCollider on \"Part\" stays static"));
    EXPECT_EQ(mesh->attachedRigidbody(), nullptr);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

// The world box around each kind of shape, on an object that is moved, turned and scaled.
TEST_F(ColliderTest, BoundsHoldTheShapeAsItIsPlaced) {
    // The world corners expected for a shape named by name, once its object at x = 10 is scaled
    // and turned.
    struct Case {
        const char* name;
        Vector3 scale;
        Vector3 euler;
        Vector3 min, max;
    };
    // Makes the collider its name asks for; names other than the first four give a terrain. Scale
    // and turn are set afterwards, so the bounds have to follow the transform without a step in
    // between.
    auto build = [this](const char* name) {
        GameObject* object = Create(name);
        object->transform().SetPosition({10, 0, 0});
        std::string kind = name;
        if (kind == "box") {
            auto* box = object->AddComponent<BoxCollider>();
            box->size = {2, 1, 4};
            box->center = {0, 1, 0};
        } else if (kind == "sphere") {
            object->AddComponent<SphereCollider>()->radius = 1;
        } else if (kind == "capsule") {
            auto* capsule = object->AddComponent<CapsuleCollider>();
            capsule->direction = CapsuleDirection::X;
            capsule->radius = 0.5f;
            // The height includes the round ends: 4 in all, so 2 to each side of the centre.
            capsule->height = 4;
        } else if (kind == "mesh") {
            object->AddComponent<MeshCollider>()->SetMesh({{-1, 0, -1}, {3, 0, -1}, {0, 2, 1}},
                                                          {0, 1, 2});
        } else {
            auto* terrain = object->AddComponent<TerrainCollider>();
            // Heights on a grid of 2 by 2 points, with the lowest at -2 and the highest at 3.
            terrain->SetHeights({0, 1, -2, 3}, 2, 2);
            terrain->size = {8, 0, 6};
        }
        return object;
    };
    // The box is doubled in height, which also lifts its centre to 2, and its quarter turn swaps x
    // and z. The sphere stays round and takes the largest scale, 3, on each axis. The capsule
    // turns from x to lie along z. The terrain starts at its object's corner instead of being
    // centred, and its heights of -2 to 3 are doubled to -4 to 6 although its size has y = 0.
    const Case cases[] = {
        {"box", {1, 2, 1}, {0, 90, 0}, {8, 1, -1}, {12, 3, 1}},
        {"sphere", {1, 3, 2}, {0, 0, 0}, {7, -3, -3}, {13, 3, 3}},
        {"capsule", {1, 1, 1}, {0, 90, 0}, {9.5f, -0.5f, -2}, {10.5f, 0.5f, 2}},
        {"mesh", {2, 1, 1}, {0, 0, 0}, {8, 0, -1}, {16, 2, 1}},
        {"terrain", {1, 2, 1}, {0, 0, 0}, {10, -4, 0}, {18, 6, 6}},
    };
    for (const Case& c : cases) {
        // Adds the case's name to failures inside the loop, whose messages would otherwise give
        // just an axis.
        SCOPED_TRACE(c.name);
        GameObject* object = build(c.name);
        object->transform().SetLocalScale(c.scale);
        object->transform().SetEulerAngles(c.euler);
        Bounds box = object->GetComponent<Collider>()->bounds();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(box.min()[axis], c.min[axis], 1e-3f) << "axis " << axis;
            EXPECT_NEAR(box.max()[axis], c.max[axis], 1e-3f) << "axis " << axis;
        }
    }
}

}  // namespace
