// Blob shadows: where they find the ground (probe, terrain, the plane y = 0), how they fade
// with height, and the dark disc a camera sees under an object.

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Terrain.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;
using namespace render_testing;

namespace {

// Checks where a blob shadow finds the ground, when it looks for it again, and how its disc is
// drawn. A shadow tries the ground probe first, then a terrain, and falls back to the plane y = 0.
// It looks when it is asked, not when a frame passes, so the tests step first and then read its
// answers. The fixtures build on this: one adds a physics world whose probe counts its ray casts,
// another renders a scene and reads pixels. Probe and watch are set through static functions and
// serve all shadows, so a new engine has to start without them.
class BlobShadowTest : public testing_support::EngineTest {
protected:
    BlobShadowTest() { RegisterRenderTypes(engine->types()); }

    BlobShadow* AddShadowAt(Vector3 position) {
        GameObject* object = Create("Aircraft");
        object->transform().SetPosition(position);
        return object->AddComponent<BlobShadow>();
    }
};

TEST_F(BlobShadowTest, WithNothingElseTheGroundIsThePlaneAtZero) {
    BlobShadow* shadow = AddShadowAt({3, 10, -2});
    Step();
    ASSERT_TRUE(shadow->hasGround());
    EXPECT_EQ(shadow->ground().point, (Vector3{3, 0, -2}));
    EXPECT_EQ(shadow->ground().normal, Vec3::up);
}

TEST_F(BlobShadowTest, NoShadowBelowTheGroundOrBeyondItsReach) {
    // One metre below the plane. The ground is looked for downwards, so a plane overhead does not
    // count.
    BlobShadow* under = AddShadowAt({0, -1, 0});
    BlobShadow* high = AddShadowAt({0, 70, 0});
    // The object is 70 up, 10 beyond this reach. Without ground its opacity is 0, so nothing would
    // be drawn.
    high->maxDistance = 60;
    Step();
    EXPECT_FALSE(under->hasGround());
    EXPECT_FALSE(high->hasGround());
    EXPECT_EQ(high->currentOpacity(), 0);
}

TEST_F(BlobShadowTest, FadesAndShrinksTheHigherTheObject) {
    BlobShadow* low = AddShadowAt({0, 0, 0});
    BlobShadow* mid = AddShadowAt({5, 30, 0});
    for (BlobShadow* shadow : {low, mid}) {
        shadow->opacity = 0.8f;
        shadow->radius = 2;
        shadow->maxDistance = 60;
    }
    Step();
    EXPECT_FLOAT_EQ(low->currentOpacity(), 0.8f);
    EXPECT_FLOAT_EQ(low->currentRadius(), 2.0f);
    // Halfway up its reach, 30 of 60, half of the opacity is left: 0.8 * 0.5 = 0.4. At height 0
    // the full values hold.
    EXPECT_FLOAT_EQ(mid->currentOpacity(), 0.4f);
    EXPECT_LT(mid->currentRadius(), 2.0f);
}

TEST_F(BlobShadowTest, TheGroundProbeComesFirstAndGetsTheMask) {
    int maskSeen = 0;
    // Answers with a sloping roof at height 4 for x up to 0 and refuses beyond that, so the same
    // probe shows a hit and a fallback.
    BlobShadow::SetGroundProbe(
        [&maskSeen](const Vector3& origin, float, int layerMask, GroundHit& hit) {
            maskSeen = layerMask;
            if (origin.x > 0) return false;  // nothing below on this side
            hit = {{origin.x, 4, origin.z}, glm::normalize(Vector3{0.2f, 1, 0})};
            return true;
        });
    BlobShadow* onRoof = AddShadowAt({-1, 10, 0});
    onRoof->layerMask = 1 << 5;
    BlobShadow* overOpenGround = AddShadowAt({1, 10, 0});
    Step();
    EXPECT_EQ(onRoof->ground().point.y, 4);
    EXPECT_GT(onRoof->ground().normal.x, 0) << "turned to the slope it lies on";
    // Keep this ahead of the question to overOpenGround: maskSeen holds the mask of the latest
    // look, and that shadow would overwrite it with its own.
    EXPECT_EQ(maskSeen & (1 << 5), 1 << 5);
    EXPECT_EQ(overOpenGround->ground().point.y, 0) << "a miss falls back to the plane";
}

TEST_F(BlobShadowTest, EachEngineStartsWithoutAProbe) {
    BlobShadow::SetGroundProbe([](const Vector3&, float, int, GroundHit& hit) {
        hit.point = {0, 7, 0};
        return true;
    });
    // The old engine has to go first. Assigning the new one directly would build it while the old
    // one was still alive.
    engine.reset();
    engine = std::make_unique<Engine>();
    // Types are registered with an engine, so the new one needs them again before a component is
    // added.
    RegisterRenderTypes(engine->types());
    BlobShadow* shadow = AddShadowAt({0, 10, 0});
    Step();
    // The probe set above would have answered 7.
    EXPECT_EQ(shadow->ground().point.y, 0);
}

TEST_F(BlobShadowTest, LiesOnATerrainBelow) {
    GameObject* ground = Create("Ground");
    // Kept inactive while its fields are filled in, so the terrain has its samples, size and
    // heights together by the time it becomes active.
    ground->SetActive(false);
    auto* terrain = ground->AddComponent<Terrain>();
    terrain->samplesX = terrain->samplesZ = 2;
    terrain->size = {10, 0, 10};
    // Two rows of two samples with x running fastest: height 2 at x = 0 and 6 at x = 10.
    terrain->heights = {2, 6, 2, 6};  // rising along +x
    ground->SetActive(true);
    BlobShadow* shadow = AddShadowAt({5, 20, 5});
    Step();
    // The object is at x = 5, halfway along the rise: 2 + (6 - 2) * 5 / 10 = 4.
    EXPECT_NEAR(shadow->ground().point.y, 4, 1e-4f);
    EXPECT_LT(shadow->ground().normal.x, -0.1f) << "leans away from the rise";
    // The terrain spans 0 to 10 along x, so 30 is well clear of it.
    shadow->transform().SetPosition({30, 20, 5});
    Step();
    EXPECT_EQ(shadow->ground().point.y, 0) << "off the terrain, the plane";
}

// A pickup's shadow over a floor in a physics world, the probe the runtime installs counting
// its ray casts: the shadow looks again only once something it depends on may have changed.
struct LookAgainCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture. What they change must
    // come through the arguments or be found by name, as the floor is.
    void (*change)(GameObject& pickup, BlobShadow& shadow, GameObject& far);
    // Whether the change must cost a second ray cast.
    bool looksAgain;
};

class BlobShadowPhysicsTest : public BlobShadowTest {
protected:
    BlobShadowPhysicsTest() {
        engine->AddModule(physics);
        RegisterPhysicsTypes(engine->types());
        // Counts hits and misses alike. Returning false on a miss is what lets the shadow go on to
        // the plane.
        BlobShadow::SetGroundProbe(
            [this](const Vector3& origin, float reach, int mask, GroundHit& hit) {
                ++casts;
                RaycastHit ray;
                if (!Physics::Raycast(origin, {0, -1, 0}, ray, reach, mask)) return false;
                hit = {ray.point, ray.normal};
                return true;
            });
        // The watch lets a shadow keep its answer from frame to frame: it tells whether the static
        // colliders have changed and whether a body is near. Without it the shadow looks again in
        // each frame it is asked in.
        BlobShadow::SetGroundWatch({Physics::staticRevision, Physics::AnyBodyWithin});
        GameObject* floor = Create("Floor");
        // The box is 2 thick and centred at -1, so its top lies at y = 0, level with the fallback
        // plane. Height alone cannot tell the two apart here; the cast count can.
        floor->transform().SetPosition({0, -1, 0});
        floor->AddComponent<BoxCollider>()->size = {400, 2, 400};
    }
    // The engine must go before `physics`. Members of this class are destroyed ahead of the
    // base's, so otherwise the engine would outlive a module it still uses.
    ~BlobShadowPhysicsTest() override { engine.reset(); }

    PhysicsWorld physics;
    int casts = 0;
};

class BlobShadowLookTest : public BlobShadowPhysicsTest,
                           public testing::WithParamInterface<LookAgainCase> {};

TEST_P(BlobShadowLookTest, LooksAgainOnlyWhenItsAnswerMayHaveChanged) {
    GameObject* pickup = Create("Pickup");
    pickup->transform().SetPosition({0, 10, 0});
    BlobShadow* shadow = pickup->AddComponent<BlobShadow>();
    GameObject* far = Create("Far Body");
    far->transform().SetPosition({100, 10, 0});
    far->AddComponent<SphereCollider>();
    // Without gravity the body stays where it is put, so the change under test is what moves it.
    far->AddComponent<Rigidbody>()->SetUseGravity(false);
    Step(3);
    EXPECT_EQ(casts, 0) << "nothing asked where the disc lies";
    ASSERT_TRUE(shadow->hasGround());
    EXPECT_NEAR(shadow->ground().point.y, 0, 1e-4f);
    // hasGround and ground were both asked above, yet they share one cast.
    EXPECT_EQ(casts, 1) << "one look answers every question of a frame";

    GetParam().change(*pickup, *shadow, *far);
    Step(3);
    Vector3 ground = shadow->ground().point;
    // Three frames passed but the question came once, so even a change that matters costs a single
    // further cast.
    EXPECT_EQ(casts, GetParam().looksAgain ? 2 : 1);
    // Whether it looked or not, the disc lies where a fresh look puts it.
    RaycastHit ray;
    // Cast straight through Physics, past the counting probe, as an independent answer to compare
    // with.
    bool hit = Physics::Raycast(pickup->transform().position(), {0, -1, 0}, ray,
                                shadow->maxDistance, shadow->layerMask);
    // When the ray misses, the plane still gives ground if it is in reach. With the floor gone the
    // object is 10 up and keeps a shadow; with the reach cut to 5 it has none.
    EXPECT_EQ(shadow->hasGround(), hit || pickup->transform().position().y <= shadow->maxDistance);
    if (hit) EXPECT_NEAR(glm::distance(ground, ray.point), 0, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, BlobShadowLookTest,
    testing::Values(
        LookAgainCase{"Nothing", [](GameObject&, BlobShadow&, GameObject&) {}, false},
        LookAgainCase{"ABodyMovesFarAway",
                      [](GameObject&, BlobShadow&, GameObject& far) {
                          // The body does move, but about 100 m to the side, where it cannot come
                          // between the pickup and the floor.
                          far.GetComponent<Rigidbody>()->SetVelocity({0, 0, 5});
                      },
                      false},
        LookAgainCase{"ItsObjectMoves",
                      [](GameObject& pickup, BlobShadow&, GameObject&) {
                          // The floor is level and the answer's height stays the same, but the
                          // disc has to follow to x = 3.
                          pickup.transform().SetPosition({3, 10, 0});
                      },
                      true},
        LookAgainCase{"ABoxIsPutBelow",
                      [](GameObject& pickup, BlobShadow&, GameObject&) {
                          // The crate has no Rigidbody, so it reaches the shadow as a change to
                          // the static colliders, not as a body nearby. Its centre is 8 below the
                          // pickup, at y = 2.
                          GameObject* crate = GameObject::Create("Crate");
                          crate->SetParent(&pickup, false);
                          crate->transform().SetLocalPosition({0, -8, 0});
                          crate->AddComponent<BoxCollider>();
                      },
                      true},
        LookAgainCase{"TheFloorIsTakenAway",
                      [](GameObject&, BlobShadow&, GameObject&) {
                          // The ray now misses and the plane takes over at the same height, so it
                          // is the count that proves the second look.
                          GameObject::Find("Floor")->SetActive(false);
                      },
                      true},
        LookAgainCase{"ABodyComesBelow",
                      [](GameObject&, BlobShadow&, GameObject& far) {
                          // The body jumps between the pickup and the floor while the static
                          // colliders stay as they were, so this case rests on the watch for
                          // bodies.
                          far.transform().SetPosition({0, 4, 0});
                      },
                      true},
        LookAgainCase{"ItReachesLess",
                      [](GameObject&, BlobShadow& shadow, GameObject&) { shadow.maxDistance = 5; },
                      true},
        LookAgainCase{
            "ItLooksOnOtherLayers",
            [](GameObject&, BlobShadow& shadow, GameObject&) { shadow.layerMask = 1 << 4; }, true}),
    [](const testing::TestParamInfo<LookAgainCase>& info) { return std::string(info.param.what); });

TEST_F(BlobShadowPhysicsTest, ABodyThatWasBelowIsLookedPastOnceItLeaves) {
    GameObject* pickup = Create("Pickup");
    pickup->transform().SetPosition({0, 10, 0});
    BlobShadow* shadow = pickup->AddComponent<BlobShadow>();
    GameObject* crate = Create("Crate");
    crate->transform().SetPosition({0, 4, 0});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>()->SetUseGravity(false);
    Step();
    // The crate's centre is at 4 and its box is one unit high, so its top is at 4.5.
    EXPECT_NEAR(shadow->ground().point.y, 4.5f, 1e-3f) << "on the crate";
    // Now no body is near, just as in a scene where nothing happened. The shadow must still look
    // again, because its last answer came from a body; otherwise it would hang in the air at 4.5.
    crate->transform().SetPosition({50, 4, 0});
    Step();
    EXPECT_NEAR(shadow->ground().point.y, 0, 1e-3f) << "on the floor once the crate is gone";
}

TEST_F(BlobShadowTest, WithoutAWatchItLooksOnceInEachFrameItIsAskedIn) {
    int casts = 0;
    BlobShadow::SetGroundProbe([&casts](const Vector3& origin, float, int, GroundHit& hit) {
        ++casts;
        hit.point = {origin.x, 2, origin.z};
        return true;
    });
    BlobShadow* shadow = AddShadowAt({0, 10, 0});
    for (int frame = 1; frame <= 3; ++frame) {
        Step();
        EXPECT_EQ(shadow->ground().point.y, 2);
        EXPECT_GT(shadow->currentOpacity(), 0);
        // Ground and opacity were both asked in this frame, and one look served them. After frame
        // 3 the count is 3, not 6.
        EXPECT_EQ(casts, frame);
    }
}

// A camera straight above a white floor with a ball hovering over it.
class BlobShadowDrawingTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The base may skip the test, and then there is no scene to build. GoogleTest does not run
        // the body of a test skipped in SetUp, so the null pointers below are not used.
        if (IsSkipped()) return;
        RenderSettings& look = renderer.settings();
        // Fog would tint the floor by distance, while the tests compare its colour from place to
        // place.
        look.fog = false;
        look.sunDirection = {0.3f, -1, 0.2f};
        AddShape(MeshShape::Plane, {0, 0, 0}, {1, 1, 1, 1})
            ->transform()
            .SetLocalScale({400, 1, 400});
        ball = AddShape(MeshShape::Sphere, {6, 3, 0}, kRed);
        shadow = ball->gameObject().AddComponent<BlobShadow>();
        shadow->radius = 2;
        shadow->opacity = 0.6f;
    }

    MeshRenderer* ball = nullptr;
    BlobShadow* shadow = nullptr;
};

TEST_F(BlobShadowDrawingTest, DarkensTheGroundUnderTheObject) {
    AddCamera(CameraClearFlags::SolidColor, kBlue, {0, 20, 0}, {90, 0, 0});
    RgbImage image = DrawFrame();
    // The ball is 6 m right of the centre and 3 m up; on the floor 20 m away its shadow's
    // centre shows nearer the middle of the view than the ball, in the open.
    float pixelsPerMetre = kHeight / 2 / (20 * std::tan(30 * Mathf::Deg2Rad));
    // Half of the 60 degree view covers 20 * tan(30) = 11.55 m of floor, so 6 m lies about half of
    // the way from the centre to the picture's edge height. The ball, 3 m up and 17 m from the
    // camera, appears over the floor at 6 * 20 / 17 = 7.06 m, a little further out.
    int shadowX = kWidth / 2 + static_cast<int>(std::lround(6 * pixelsPerMetre));
    Rgb under = image.At(shadowX, kHeight / 2), away = image.At(shadowX, kHeight / 2 + 80);
    EXPECT_LT(under.r + 40, away.r)
        << testing::PrintToString(under) << testing::PrintToString(away);
    EXPECT_NEAR(under.r, under.g, 3) << "dark, not tinted";
    // With the shadow off, the same pixel must match the open floor. This shows that the blob made
    // it dark, not the ball or the light.
    shadow->SetEnabled(false);
    Rgb without = DrawFrame().At(shadowX, kHeight / 2);
    EXPECT_TRUE(IsNear(without, away, 3)) << testing::PrintToString(without);
}

// The shadow lies on the floor, in the same depth as it, seen from near and from far: it
// must be drawn evenly, never mottled by the floor showing through.
TEST_F(BlobShadowDrawingTest, NeverFightsTheGroundForDepth) {
    ball->SetEnabled(false);  // just the shadow on the floor
    shadow->radius = 3;
    shadow->opacity = 0.5f;
    for (float distance : {8.0f, 60.0f, 250.0f}) {
        // A 3-4-5 triangle: 0.6 up and 0.8 back put the camera exactly `distance` from the disc's
        // centre at x = 6, and a pitch of 36.87 degrees, whose sine is 0.6, aims it there.
        Camera* camera = AddCamera(CameraClearFlags::SolidColor, kBlue,
                                   {6, distance * 0.6f, -distance * 0.8f}, {36.87f, 0, 0});
        // Gives 60 degrees at 8 m, 8 at 60 m and 1.92 at 250 m.
        camera->fieldOfView = 60 * 8 / distance;  // the disc fills about the same part of the view
        // Must lie beyond the furthest camera distance, 250, or the floor would be cut away.
        camera->farClipPlane = 1000;
        RgbImage image = DrawFrame();
        Rgb centre = Centre(image);
        // Twenty-five pixels around the centre, two apart. Where the white floor won the depth
        // test, a sample would stand out far brighter than the rest.
        for (int dx = -4; dx <= 4; dx += 2)
            for (int dy = -4; dy <= 4; dy += 2)
                EXPECT_TRUE(IsNear(image.At(kWidth / 2 + dx, kHeight / 2 + dy), centre, 4))
                    << "at " << distance << " m, " << dx << ", " << dy;
        // Evenness alone would also pass with no shadow drawn at all, so the centre must be
        // clearly darker than the white floor.
        EXPECT_LT(centre.r, 200) << "at " << distance << " m the shadow shows";
        // The camera goes, and a frame passes, before the next distance adds its own, so that each
        // picture comes from one camera.
        Destroy(&camera->gameObject());
        Step();
    }
}

}  // namespace
