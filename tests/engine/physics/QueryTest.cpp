// Ray casts and sphere overlaps against the current physics world.

#include "tests/engine/physics/PhysicsTest.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace physics_testing;
using testing::UnorderedElementsAre;

namespace {

// Casts rays and spheres into small hand-placed scenes and collects the colliders a sphere
// overlaps, comparing each answer with a distance worked out from the shapes. The ray and
// sphere-cast tables share one scene, a row of boxes along +z with a trigger in front, while the
// overlap tests build their own. Tables of cases run through a single test body, where an empty
// expected name means nothing may be found. Queries also run straight after objects are created,
// but a later change made by game code gets a physics step or an explicit sync before the test
// expects to see it.
class RaycastTest : public PhysicsTest {
protected:
    // The boxes are 1 m wide and unrotated, so a ray from the origin along +z meets their faces
    // half a metre before their centres: the trigger at 2.5, Near at 4.5 and Far at 9.5.
    RaycastTest() {
        near_ = StaticBox("Near", {0, 0, 5}, {1, 1, 1});
        far_ = StaticBox("Far", {0, 0, 10}, {1, 1, 1});
        far_->SetLayer(5);
        zone_ = Zone("Zone", {0, 0, 3}, {1, 1, 1});
    }
    GameObject* near_;
    GameObject* far_;
    GameObject* zone_;
};

TEST_F(RaycastTest, FindsTheClosestSolidColliderAndWhereItWasHit) {
    RaycastHit hit;
    // The direction has length 2 while the expected distance stays 4.5: distances are in metres,
    // not in multiples of the direction vector.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));
    EXPECT_EQ(hit.collider, near_->GetComponent<Collider>());
    EXPECT_EQ(hit.gameObject(), near_);
    EXPECT_EQ(hit.transform, &near_->transform());
    // Near has a collider but no Rigidbody, so there is no body to report, and the hit's transform
    // is that of the collider's own object.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
}

struct RayCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    // A bit set with one bit per layer: 1 << 5 lets through layer 5 alone.
    int layerMask;
    QueryTriggers triggers;
    const char* expected;  // the object hit, or "" for none
    // Read only when a hit is expected; the rows that expect none put 0 here.
    float distance;
};

class RayCaseTest : public RaycastTest, public testing::WithParamInterface<RayCase> {};

TEST_P(RayCaseTest, HitsWhatTheLimitsAllow) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    bool found =
        Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.layerMask, c.triggers);
    // The overload without a hit result must give the same yes or no for the same limits.
    EXPECT_EQ(Physics::Raycast(c.origin, c.direction, c.maxDistance, c.layerMask, c.triggers),
              found);
    if (std::string(c.expected).empty()) {
        EXPECT_FALSE(found);
        return;
    }
    // Stops the test on a miss, because the next line follows the pointer that the hit returns.
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.gameObject()->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
}

// Takes in the Ignore Raycast layer too, which the default mask leaves out.
constexpr int kAll = Physics::AllLayers;
constexpr auto kIgnore = QueryTriggers::Ignore;
constexpr auto kCollide = QueryTriggers::Collide;

// The lengths 4.4 and 4.6 sit on either side of Near's face at 4.5. A ray does not report a box it
// starts in: from z = 5, inside Near, the first hit is Far's face, 9.5 − 5 = 4.5 away, and the
// sideways ray from the middle of Far finds nothing. Mask 1 << 5 matches Far alone, and 1 << 6
// matches none of the boxes. A zero direction counts as a miss, not an error.
INSTANTIATE_TEST_SUITE_P(
    Limits, RayCaseTest,
    testing::Values(
        RayCase{"TriggersPassedOver",
                {0, 0, 0},
                {0, 0, 1},
                Physics::Infinity,
                kAll,
                kIgnore,
                "Near",
                4.5f},
        RayCase{"TriggersWhenAsked",
                {0, 0, 0},
                {0, 0, 1},
                Physics::Infinity,
                kAll,
                kCollide,
                "Zone",
                2.5f},
        RayCase{"TooShort", {0, 0, 0}, {0, 0, 1}, 4.4f, kAll, kIgnore, "", 0},
        RayCase{"JustLongEnough", {0, 0, 0}, {0, 0, 1}, 4.6f, kAll, kIgnore, "Near", 4.5f},
        RayCase{
            "MaskSkipsNear", {0, 0, 0}, {0, 0, 1}, Physics::Infinity, 1 << 5, kIgnore, "Far", 9.5f},
        RayCase{"MaskSkipsAll", {0, 0, 0}, {0, 0, 1}, Physics::Infinity, 1 << 6, kIgnore, "", 0},
        RayCase{"Backwards", {0, 0, 0}, {0, 0, -1}, Physics::Infinity, kAll, kIgnore, "", 0},
        RayCase{
            "FromInsideNear", {0, 0, 5}, {0, 0, 1}, Physics::Infinity, kAll, kIgnore, "Far", 4.5f},
        RayCase{"Sideways", {0, 0, 10}, {1, 0, 0}, Physics::Infinity, kAll, kIgnore, "", 0},
        RayCase{"NoDirection", {0, 0, 0}, {0, 0, 0}, Physics::Infinity, kAll, kIgnore, "", 0}),
    [](const testing::TestParamInfo<RayCase>& info) { return std::string(info.param.name); });

TEST_F(RaycastTest, AnEndlessRayReachesFarAway) {
    StaticBox("Distant", {3000, 0, 0}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Distant");
    // The face lies at 3000 − 2 / 2 = 2999. The tolerance is wider than in the short casts because
    // floats are coarser at this range.
    EXPECT_NEAR(hit.distance, 2999, 0.01f);
}

TEST_F(RaycastTest, TheIgnoreRaycastLayerIsLeftOutByDefault) {
    near_->SetLayer(Physics::IgnoreRaycastLayer);
    // A query sees the world as of the last step, so the layer change gets one before the casts.
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), far_);
    // An explicit mask replaces the default one, so the same ray now stops at Near again.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject(), near_);
}

TEST_F(RaycastTest, AMovedColliderIsFoundWhereItWentAfterTheNextStep) {
    near_->transform().SetPosition({0, 0, 7});
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
}

// Between steps a query sees the last step's world, unless it asks for game code's moves and
// resizes first: a collider turned away, and one grown, are found as they are now.
TEST_F(RaycastTest, SyncingTransformsShowsMovesMadeSinceTheLastStep) {
    // Brings the scene as built into a finished step, so that the changes below are the only ones
    // pending.
    Steps(1);
    near_->transform().SetPosition({0, 0, 7});
    // Far now reaches from z = 7.5 to 12.5. Its new face still lies behind Near's at 6.5, so it
    // stays hidden until Near is switched off.
    far_->GetComponent<BoxCollider>()->size = {1, 1, 5};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // Still Near's old face: neither change has reached the physics world yet.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), near_);
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
    // No step or sync follows: switching an object off takes its collider out of the queries at
    // once.
    near_->SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject(), far_);
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

TEST_F(RaycastTest, ABodyIsHitOnTheChildColliderInTheWay) {
    GameObject* plane = Create("Plane");
    plane->transform().SetPosition({20, 0, 0});
    GameObject* wing = Create("Wing");
    wing->SetParent(plane, false);
    // The wing's box is centred at (20, 0, 2), clear of the plane's own box around z = 0, so a ray
    // coming down at z = 2 can meet the wing alone.
    wing->transform().SetLocalPosition({0, 0, 2});
    wing->AddComponent<BoxCollider>();
    plane->AddComponent<BoxCollider>();
    auto* body = plane->AddComponent<Rigidbody>();
    body->SetUseGravity(false);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({20, 10, 2}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, wing->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, body);
    // With a body above the collider, the hit's transform is the body's, although its collider is
    // still the child's.
    EXPECT_EQ(hit.transform, &plane->transform());
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
}

TEST_F(PhysicsTest, RaysHitTerrainAndMeshes) {
    GameObject* land = Create("Land");
    auto* terrain = land->AddComponent<TerrainCollider>();
    // 3 × 3 samples over 10 × 10 m: flat at 0 with a 2 m peak in the middle.
    terrain->SetHeights({0, 0, 0, 0, 2, 0, 0, 0, 0}, 3, 3);
    // The samples spread from the object's origin towards +x and +z, which puts the middle one at
    // (5, 5). The y size is 0 and yet the peak stands 2 m high, so the heights do not depend on
    // it.
    terrain->size = {10, 0, 10};
    GameObject* roof = Create("Roof");
    roof->transform().SetPosition({20, 3, 0});
    roof->AddComponent<MeshCollider>()->SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}},
                                                {0, 1, 2, 0, 2, 3});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 10, 5}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject(), land);
    // Straight down onto the peak: 10 − 2 = 8.
    EXPECT_NEAR(hit.distance, 8, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({9.9f, 10, 9.9f}, {0, -1, 0}, hit));
    // On a straight slope from the peak to the corner the height here would be 2 · 0.1 / 5 = 0.04,
    // which the tolerance allows for.
    EXPECT_NEAR(hit.point.y, 0, 0.1f) << "near a flat corner";
    // Half a metre from the roof's centre in both x and z lies exactly on the diagonal its two
    // triangles share, so this also checks that no ray slips through the seam.
    ASSERT_TRUE(Physics::Raycast({20.5f, 10, 0.5f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject(), roof);
    EXPECT_NEAR(hit.distance, 7, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
    // x = 12 is past the terrain's edge at 10 and short of the roof's at 19.
    EXPECT_FALSE(Physics::Raycast({12, 10, 5}, {0, -1, 0}));
}

TEST_F(PhysicsTest, ABallLandsOnTerrain) {
    GameObject* land = Create("Land");
    auto* terrain = land->AddComponent<TerrainCollider>();
    terrain->SetHeights(std::vector<float>(16, 1.5f), 4, 4);
    terrain->size = {30, 0, 30};
    Rigidbody* ball = Ball("Ball", {15, 5, 15});
    // Three seconds: the drop of 3 m takes about 0.8 s, and the rest lets the ball settle at 1.5 +
    // 0.5 = 2.
    Steps(150);
    EXPECT_NEAR(ball->transform().position().y, 2.0f, 0.02f);
}

// Sphere casts in the ray casts' scene: Near's face at z = 4.5 (1 m box), the Far box on layer 5
// at z = 10, the Zone trigger at z = 3.
struct SweepCase {
    const char* name;
    Vector3 origin;
    float radius;
    float maxDistance;
    int layerMask;
    QueryTriggers triggers;
    const char* expected;  // the object hit, or "" for none
    // How far the sphere's centre travels before it touches: a radius of 0.5 meets Near's face at
    // 4.5 after 4.0.
    float distance;
};

class SphereCastTest : public RaycastTest, public testing::WithParamInterface<SweepCase> {};

TEST_P(SphereCastTest, MeetsWhatTheSphereTouchesFirst) {
    const SweepCase& c = GetParam();
    RaycastHit hit;
    bool found = Physics::SphereCast(c.origin, c.radius, {0, 0, 1}, hit, c.maxDistance, c.layerMask,
                                     c.triggers);
    if (std::string(c.expected).empty()) {
        // The name goes into the message only after a hit, since on a miss there may be no object
        // to ask.
        EXPECT_FALSE(found) << (found ? hit.gameObject()->name() : "");
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.gameObject()->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
}

// The edge case follows from a right triangle: the centre passes 0.9 − 0.5 = 0.4 above the top
// edge, so a radius of 0.5 touches it √(0.25 − 0.16) = 0.3 before the face, at 4.2. A sphere
// already overlapping a box reports it at distance 0, unlike a ray that starts inside one. A
// radius of 0 finds nothing, even where a ray would hit.
INSTANTIATE_TEST_SUITE_P(
    Limits, SphereCastTest,
    testing::Values(
        SweepCase{"HeadOn", {0, 0, 0}, 0.5f, Physics::Infinity, kAll, kIgnore, "Near", 4.0f},
        // A ray along y = 0.9 passes over the box; the sphere's side catches its top edge: at
        // 4.2 for a sharp edge, 4.227 as the shapes' 4 cm collision margin rounds it.
        SweepCase{"CatchesAnEdgeARayMisses",
                  {0, 0.9f, 0},
                  0.5f,
                  Physics::Infinity,
                  kAll,
                  kIgnore,
                  "Near",
                  4.227f},
        SweepCase{
            "PassesClearOfTheEdge", {0, 1.1f, 0}, 0.5f, Physics::Infinity, kAll, kIgnore, "", 0},
        SweepCase{
            "TriggersWhenAsked", {0, 0, 0}, 0.5f, Physics::Infinity, kAll, kCollide, "Zone", 2.0f},
        SweepCase{"TooShort", {0, 0, 0}, 0.5f, 3.9f, kAll, kIgnore, "", 0},
        SweepCase{
            "TouchingAtTheStart", {0, 0, 4.2f}, 0.5f, Physics::Infinity, kAll, kIgnore, "Near", 0},
        SweepCase{
            "MaskSkipsNear", {0, 0, 0}, 0.5f, Physics::Infinity, 1 << 5, kIgnore, "Far", 9.0f},
        SweepCase{"NoRadius", {0, 0, 0}, 0, Physics::Infinity, kAll, kIgnore, "", 0}),
    [](const testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

TEST_F(RaycastTest, ASphereCastPassesOverTheBodyItIsToldToIgnore) {
    Rigidbody* plane = FreeBall("Plane", {0, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody, plane);
    EXPECT_EQ(hit.distance, 0) << "it starts inside the ball";
    // The last argument names the body to skip. The cast then goes on to Near and stops at 4.5 −
    // 0.3 = 4.2, while the hit point lies on the box's face, not at the sphere's centre.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, hit, Physics::Infinity,
                                    Physics::DefaultRaycastLayers, QueryTriggers::Ignore, plane));
    EXPECT_EQ(hit.gameObject(), near_);
    EXPECT_NEAR(hit.distance, 4.2f, 2e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 2e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
}

TEST_F(PhysicsTest, SphereCastsMeetTerrainAndMeshes) {
    auto* terrain = Create("Land")->AddComponent<TerrainCollider>();
    terrain->SetHeights(std::vector<float>(4, 0.0f), 2, 2);
    terrain->size = {10, 0, 10};
    GameObject* wall = Create("Wall");
    wall->transform().SetPosition({20, 0, 0});
    wall->AddComponent<MeshCollider>()->SetMesh({{0, -5, -5}, {0, 5, -5}, {0, 5, 5}, {0, -5, 5}},
                                                {0, 1, 2, 0, 2, 3});
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({5, 10, 5}, 1, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, terrain);
    EXPECT_NEAR(hit.distance, 9, 0.05f);
    // Starts at x = 12 so that a sphere of radius 1 stays clear of the terrain, which ends at x =
    // 10. It touches the wall when its centre is at 19, after 7 m.
    ASSERT_TRUE(Physics::SphereCast({12, 0, 0}, 1, {1, 0, 0}, hit));
    EXPECT_EQ(hit.gameObject(), wall);
    EXPECT_NEAR(hit.distance, 7, 0.05f);
}

// A box 2 m wide at the origin, a ball of radius 1 at x = 10 and a capsule along y at x = 20
// (radius 0.5, 3 m long).
class OverlapTest : public PhysicsTest {
protected:
    OverlapTest() {
        box = StaticBox("Box", {0, 0, 0}, {2, 2, 2})->GetComponent<Collider>();
        GameObject* ball = Create("Ball");
        ball->transform().SetPosition({10, 0, 0});
        auto* ballShape = ball->AddComponent<SphereCollider>();
        ballShape->radius = 1;
        sphere = ballShape;
        GameObject* pill = Create("Pill");
        pill->transform().SetPosition({20, 0, 0});
        auto* pillShape = pill->AddComponent<CapsuleCollider>();
        pillShape->radius = 0.5f;
        // The whole length, round ends included: the capsule reaches from y = −1.5 to 1.5.
        pillShape->height = 3;
        capsule = pillShape;
    }
    Collider* box;
    Collider* sphere;
    Collider* capsule;
};

struct ReachCase {
    const char* name;
    Vector3 center;
    float radius;
    const char* found;  // "" for nothing
};

class ReachTest : public OverlapTest, public testing::WithParamInterface<ReachCase> {};

TEST_P(ReachTest, FindsAShapeOnlyWhenTheSphereReachesIt) {
    const ReachCase& c = GetParam();
    std::vector<Collider*> found = Physics::OverlapSphere(c.center, c.radius);
    if (std::string(c.found).empty()) {
        EXPECT_TRUE(found.empty());
        return;
    }
    // Exactly one, so a neighbour reported by mistake fails too, and the index below is valid.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject().name(), c.found);
}

// Most shapes get a pair of radii just over and just under the gap. The ball's centre is 1.7 · √2
// ≈ 2.40 away, so its surface is 1.40 away: 1.5 reaches it and 1.3 does not. Beside the capsule's
// end the gap is √(0.6² + 0.6²) − 0.5 ≈ 0.35, too far for 0.3 although the bounding box is within
// reach. A sphere wholly inside the box finds it as well.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ReachTest,
    testing::Values(ReachCase{"BoxFace", {1.5f, 0, 0}, 0.6f, "Box"},
                    ReachCase{"ShortOfBoxFace", {1.5f, 0, 0}, 0.4f, ""},
                    // The bounds reach, the corner does not: 0.87 m away.
                    ReachCase{"ShortOfBoxCorner", {1.5f, 1.5f, 1.5f}, 0.8f, ""},
                    ReachCase{"BoxCorner", {1.5f, 1.5f, 1.5f}, 0.9f, "Box"},
                    ReachCase{"InsideBox", {0.2f, 0, 0}, 0.1f, "Box"},
                    ReachCase{"Ball", {11.7f, 1.7f, 0}, 1.5f, "Ball"},
                    ReachCase{"ShortOfBall", {11.7f, 1.7f, 0}, 1.3f, ""},
                    ReachCase{"CapsuleSide", {21, 1, 0}, 0.6f, "Pill"},
                    ReachCase{"ShortOfCapsuleEnd", {20.6f, 1.6f, 0}, 0.3f, ""},
                    ReachCase{"CapsuleEnd", {20, 1.7f, 0}, 0.3f, "Pill"}),
    [](const testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

TEST_F(OverlapTest, LayersAndTriggersNarrowTheSearch) {
    GameObject* zone = Zone("Zone", {0, 0, 0}, {1, 1, 1});
    sphere->gameObject().SetLayer(4);
    Steps(1);
    // The sphere spans x from −1 to 11, well short of the capsule at 19.5. Unlike the ray casts,
    // an overlap includes triggers by default.
    EXPECT_THAT(Physics::OverlapSphere({5, 0, 0}, 6),
                UnorderedElementsAre(box, sphere, zone->GetComponent<Collider>()));
    EXPECT_THAT(Physics::OverlapSphere({5, 0, 0}, 6, Physics::AllLayers, QueryTriggers::Ignore),
                UnorderedElementsAre(box, sphere));
    EXPECT_THAT(Physics::OverlapSphere({5, 0, 0}, 6, 1 << 4), UnorderedElementsAre(sphere));
    // Starts with a collider that is out of reach, to show that old contents are dropped rather
    // than added to.
    std::vector<Collider*> reused{capsule};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({5, 0, 0}, 6, reused, ~(1 << 4)), 2);
    EXPECT_THAT(reused, UnorderedElementsAre(box, zone->GetComponent<Collider>()));
}

TEST_F(OverlapTest, EachPartOfABodyIsFoundOnItsOwn) {
    GameObject* flock = Create("Flock");
    flock->transform().SetPosition({0, 10, 0});
    std::vector<Collider*> birds;
    for (float x : {0.0f, 3.0f, 6.0f}) {
        GameObject* bird = Create("Bird");
        bird->SetParent(flock, false);
        bird->transform().SetLocalPosition({x, 0, 0});
        birds.push_back(bird->AddComponent<SphereCollider>());
    }
    flock->AddComponent<Rigidbody>()->SetUseGravity(false);
    // The first two birds are 1.5 m from this centre and the third 4.5 m. The result lists the
    // colliders touched, not the one body they all belong to.
    EXPECT_THAT(Physics::OverlapSphere({1.5f, 10, 0}, 1.2f),
                UnorderedElementsAre(birds[0], birds[1]));
    EXPECT_THAT(Physics::OverlapSphere({6, 10, 0}, 0.1f), UnorderedElementsAre(birds[2]));
}

TEST_F(PhysicsTest, OverlapsAgreeWithAScanOfEveryCollider) {
    std::vector<SphereCollider*> spheres;
    for (int i = 0; i < 400; ++i) {
        GameObject* object = Create("Dot");
        // Fills a 20 × 5 × 4 grid, the integer divisions picking row and layer: dot 123 has x = 3,
        // y = 6 % 5 = 1 and z = 1 · 1.7.
        object->transform().SetPosition({static_cast<float>(i % 20), static_cast<float>(i / 20 % 5),
                                         static_cast<float>(i / 100) * 1.7f});
        auto* sphere = object->AddComponent<SphereCollider>();
        sphere->radius = 0.25f;
        spheres.push_back(sphere);
    }
    for (Vector3 center : {Vector3{3.3f, 1.1f, 2}, Vector3{10, 2, 0}, Vector3{19, 4, 5.1f}}) {
        std::vector<Collider*> found = Physics::OverlapSphere(center, 2.2f);
        size_t expected = std::count_if(spheres.begin(), spheres.end(), [&](SphereCollider* s) {
            // Two spheres touch when their centres are no further apart than the sum of their
            // radii, which gives a count that does not depend on the physics engine.
            return glm::length(s->transform().position() - center) <= 2.2f + 0.25f;
        });
        EXPECT_EQ(found.size(), expected);
        // Sorting puts equal pointers side by side, so a collider listed twice shows up. The count
        // alone would miss one repeated in place of another.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end()) << "each once";
    }
}

TEST_F(PhysicsTest, OverlapsFindTerrainUnderTheSphere) {
    auto* terrain = Create("Land")->AddComponent<TerrainCollider>();
    terrain->SetHeights(std::vector<float>(4, 0.0f), 2, 2);
    terrain->size = {10, 0, 10};
    // The ground is flat at 0, so a radius of 0.6 reaches it from 0.5 above but not from 0.7.
    EXPECT_EQ(Physics::OverlapSphere({5, 0.5f, 5}, 0.6f).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere({5, 0.7f, 5}, 0.6f).empty());
}

}  // namespace
