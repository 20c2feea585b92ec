// Trails and particles as a camera sees them, and their place among the see-through things.

#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;
using namespace render_testing;

namespace {

class EffectsDrawingTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        renderer.settings().fog = false;
        AddCamera(CameraClearFlags::SolidColor, Color{0, 0, 0, 1}, {0, 0, -10});
    }

    // Pixel columns across the middle row: how many are lit between two x positions.
    static int LitBetween(const RgbImage& image, int fromX, int toX) {
        int lit = 0;
        for (int x = fromX; x < toX; ++x)
            lit += image.At(x, kHeight / 2).r > 60;
        return lit;
    }

    // A burst of big glowing particles that stand still in front of the camera.
    ParticleSystem* AddGlowCloud(Vector3 position, Color color, ParticleBlend blend) {
        GameObject* object = Create("Cloud");
        object->transform().SetPosition(position);
        auto* cloud = object->AddComponent<ParticleSystem>();
        cloud->playOnAwake = false;
        cloud->looping = false;
        cloud->emissionRate = 0;
        cloud->burstCount = 30;
        cloud->shape = ParticleShape::Sphere;
        cloud->shapeRadius = 0.3f;
        cloud->startSpeed = 0;
        cloud->startSize = 3;
        cloud->startLifetime = 100;
        cloud->startColor = color;
        cloud->blendMode = blend;
        cloud->randomSeed = 5;
        cloud->Play();
        return cloud;
    }
};

TEST_F(EffectsDrawingTest, ATrailDrawsBehindAMovingObjectAndClearRemovesIt) {
    GameObject* aircraft = Create("Aircraft");
    aircraft->transform().SetPosition({-4, 0, 0});
    auto* trail = aircraft->AddComponent<TrailRenderer>();
    trail->time = 2;
    trail->startWidth = trail->endWidth = 0.4f;
    trail->startColor = trail->endColor = Color{1, 1, 1, 1};
    for (int i = 0; i < 40; ++i) {  // to x = 0 over 40 frames
        aircraft->transform().Translate({0.1f, 0, 0}, Space::World);
        Step();
    }
    RgbImage image = DrawFrame();
    // 10 m away the view is 15.4 m wide: the trail from x = -4 to 0 runs 83 pixels left of
    // the middle.
    int behind = LitBetween(image, kWidth / 2 - 78, kWidth / 2 - 3);
    int ahead = LitBetween(image, kWidth / 2 + 10, kWidth);
    EXPECT_GE(behind, 73) << "a ribbon behind";
    EXPECT_EQ(ahead, 0) << "nothing ahead";
    EXPECT_LT(image.At(kWidth / 2 - 50, kHeight / 2 - 20).r, 10) << "a thin ribbon, not a wall";
    trail->Clear();
    EXPECT_EQ(LitBetween(DrawFrame(), 0, kWidth), 0);
}

TEST_F(EffectsDrawingTest, TrailFadesTowardItsEndColour) {
    GameObject* aircraft = Create("Aircraft");
    aircraft->transform().SetPosition({-4, 0, 0});
    auto* trail = aircraft->AddComponent<TrailRenderer>();
    trail->time = 0.7f;
    trail->startWidth = trail->endWidth = 0.5f;
    trail->startColor = Color{1, 1, 1, 1};
    trail->endColor = Color{1, 1, 1, 0};
    for (int i = 0; i < 40; ++i) {
        aircraft->transform().Translate({0.1f, 0, 0}, Space::World);
        Step();
    }
    RgbImage image = DrawFrame();
    // The newest part, near the object, is brighter than the older part farther back.
    int near = image.At(kWidth / 2 - 15, kHeight / 2).r,
        far = image.At(kWidth / 2 - 90, kHeight / 2).r;
    EXPECT_GT(near, far + 60) << near << " near, " << far << " far";
}

TEST_F(EffectsDrawingTest, ParticlesDrawAsSoftRoundQuads) {
    AddGlowCloud({0, 0, 0}, {1, 0.5f, 0, 1}, ParticleBlend::Additive);
    Step();
    RgbImage image = DrawFrame();
    Rgb centre = Centre(image);
    EXPECT_GT(centre.r, 200) << testing::PrintToString(centre);
    EXPECT_GT(centre.r, centre.b + 150);
    // Soft: the edge of the cloud is dimmer than its middle, and far outside there is nothing.
    Rgb edge = image.At(kWidth / 2 + 48, kHeight / 2);
    EXPECT_LT(edge.r, centre.r - 40) << testing::PrintToString(edge);
    EXPECT_EQ(image.At(kWidth / 2 + 140, kHeight / 2).r, 0);
}

TEST_F(EffectsDrawingTest, APausedGameShowsTheSameParticlesEveryFrame) {
    ParticleSystem* cloud = AddGlowCloud({0, 0, 0}, {0.2f, 0.6f, 1, 0.5f}, ParticleBlend::Alpha);
    cloud->startSpeed = 2;
    Step(5);
    engine->clock().SetTimeScale(0);
    RgbImage a = DrawFrame();
    Step(10);
    RgbImage b = DrawFrame();
    EXPECT_EQ(a.rgb, b.rgb);
}

TEST_F(EffectsDrawingTest, AnOpaqueShapeInFrontHidesParticles) {
    AddGlowCloud({0, 0, 2}, {1, 1, 1, 1}, ParticleBlend::Additive);
    AddShape(MeshShape::Box, {0, 0, 0}, {0, 0, 0, 1})->transform().SetLocalScale({2, 2, 1});
    Step();
    EXPECT_EQ(Centre(DrawFrame()), (Rgb{0, 0, 0}));
}

// A half-transparent green box and a red particle cloud, one behind the other: whichever is
// nearer colours the blend more, whatever order they were made in.
struct OrderCase {
    const char* name;
    bool boxNearer;
    bool boxMadeFirst;
};

class SeeThroughOrderTest : public EffectsDrawingTest,
                            public testing::WithParamInterface<OrderCase> {};

TEST_P(SeeThroughOrderTest, FarthestIsDrawnFirst) {
    const OrderCase& c = GetParam();
    Vector3 near{0, 0, 0}, far{0, 0, 4};
    auto addBox = [&] {
        MeshRenderer* glass = AddShape(MeshShape::Box, c.boxNearer ? near : far, {0, 0, 0, 0.5f});
        glass->transparent = true;
        glass->emissiveColor = kGreen;
        glass->transform().SetLocalScale({3, 3, 0.1f});
    };
    if (c.boxMadeFirst) addBox();
    ParticleSystem* cloud =
        AddGlowCloud(c.boxNearer ? far : near, {1, 0, 0, 0.5f}, ParticleBlend::Alpha);
    cloud->burstCount = 1;
    cloud->shapeRadius = 0;
    cloud->startSize = 6;
    if (!c.boxMadeFirst) addBox();
    Step();
    Rgb centre = Centre(DrawFrame());
    // Half over half over black: the nearer gives 128, the farther 64.
    if (c.boxNearer)
        EXPECT_TRUE(IsNear(centre, Rgb{64, 128, 0}, 10)) << testing::PrintToString(centre);
    else
        EXPECT_TRUE(IsNear(centre, Rgb{128, 64, 0}, 10)) << testing::PrintToString(centre);
}

INSTANTIATE_TEST_SUITE_P(Orders, SeeThroughOrderTest,
                         testing::Values(OrderCase{"BoxNearerMadeFirst", true, true},
                                         OrderCase{"BoxNearerMadeLast", true, false},
                                         OrderCase{"CloudNearerMadeFirst", false, false},
                                         OrderCase{"CloudNearerMadeLast", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
