// Lamps: point lights that light what faces them, fading out at their range, in their colour;
// switched off they light nothing, and each camera draws with the nearest of them.

#include "engine/core/GameObject.h"
#include "engine/render/PointLight.h"
#include "engine/render/backend/GlFrame.h"
#include "tests/engine/render/RenderFixture.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace render_testing;

namespace {

TEST(PointLightFalloffTest, FadesFromFullAtTheLampToNothingAtItsRange) {
    PointLight light;
    light.range = 4;
    const std::pair<float, float> cases[] = {
        {0, 1}, {2, 0.5625f}, {4, 0}, {9, 0}, {3.9f, 0.0024f},
    };
    for (auto [distance, strength] : cases)
        EXPECT_NEAR(light.Falloff(distance), strength, 1e-4f) << distance;
    light.range = 0;
    EXPECT_EQ(light.Falloff(0), 0.0f) << "a lamp of no range lights nothing";
}

// A dark room: no sun, no ambient light, no fog; a white floor seen from 10 m straight above.
class PointLightTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        RenderSettings& look = renderer.settings();
        look.fog = false;
        look.sunIntensity = 0;
        look.ambientSkyColor = look.ambientGroundColor = {0, 0, 0, 1};
        AddCamera(CameraClearFlags::SolidColor, kBlue, {0, 10, 0}, {90, 0, 0});
        floor = AddShape(MeshShape::Plane, {0, 0, 0}, {1, 1, 1, 1});
        floor->transform().SetLocalScale({20, 1, 20});
    }

    PointLight* AddLamp(Vector3 position, float range, Color color = {1, 1, 1, 1}) {
        GameObject* lamp = Create("Lamp");
        lamp->transform().SetPosition(position);
        auto* light = lamp->AddComponent<PointLight>();
        light->range = range;
        light->color = color;
        return light;
    }

    // The floor's pixel under a point of it (x right, z up the screen).
    static Rgb FloorAt(const RgbImage& image, float x, float z) {
        float metresPerPixel = 2 * 10 * std::tan(30 * Mathf::Deg2Rad) / kHeight;
        return image.At(kWidth / 2 + static_cast<int>(x / metresPerPixel),
                        kHeight / 2 - static_cast<int>(z / metresPerPixel));
    }

    MeshRenderer* floor = nullptr;
};

TEST_F(PointLightTest, LightsTheFloorBelowItAndFadesToDarkAtItsRange) {
    AddLamp({0, 2, 0}, 6);
    RgbImage image = DrawFrame();
    Rgb under = FloorAt(image, 0, 0), near = FloorAt(image, 2.5f, 0), far = FloorAt(image, 6, 0);
    EXPECT_GT(under.r, 170) << testing::PrintToString(under);
    EXPECT_LT(near.r, under.r - 40) << testing::PrintToString(near);
    EXPECT_GT(near.r, 30) << testing::PrintToString(near);
    EXPECT_LT(far.r, 4) << "beyond its reach: " << testing::PrintToString(far);
}

TEST_F(PointLightTest, ShinesInItsColourAndAddsUpWithOthers) {
    AddLamp({-3, 1.5f, 0}, 4, kRed);
    AddLamp({3, 1.5f, 0}, 4, kGreen);
    RgbImage image = DrawFrame();
    Rgb left = FloorAt(image, -3, 0), right = FloorAt(image, 3, 0);
    EXPECT_TRUE(IsReddish(left)) << testing::PrintToString(left);
    EXPECT_GT(right.g, right.r + 100) << testing::PrintToString(right);
    EXPECT_LT(FloorAt(image, 0, 3).r, 4) << "out of both reaches";
}

TEST_F(PointLightTest, SwitchedOffOrOnAnInactiveObjectItLightsNothing) {
    PointLight* lamp = AddLamp({0, 2, 0}, 6);
    lamp->SetEnabled(false);
    EXPECT_LT(FloorAt(DrawFrame(), 0, 0).r, 4);
    lamp->SetEnabled(true);
    EXPECT_GT(FloorAt(DrawFrame(), 0, 0).r, 170);
    lamp->gameObject().SetActive(false);
    EXPECT_LT(FloorAt(DrawFrame(), 0, 0).r, 4);
    EXPECT_TRUE(PointLight::allLights().empty());
}

// Only faces turned toward the lamp catch its light: a box lit from its left shows a bright
// left face and a dark top.
TEST_F(PointLightTest, LightsOnlyTheFacesTurnedTowardIt) {
    floor->SetEnabled(false);
    AddCamera(CameraClearFlags::SolidColor, kBlue, {-4, 4, 0}, {45, 90, 0})->depth = 1;
    MeshRenderer* box = AddShape(MeshShape::Box, {0, 0, 0}, {1, 1, 1, 1});
    box->transform().SetLocalScale({2, 2, 2});
    AddLamp({-3, 0, 0}, 5);
    RgbImage image = DrawFrame();
    // Looking down at 45 degrees from the lamp's side: the lit left face below the middle, the
    // top above it.
    Rgb side = image.At(kWidth / 2, kHeight / 2 + 30), top = image.At(kWidth / 2, kHeight / 2 - 30);
    EXPECT_GT(side.r, 60) << testing::PrintToString(side);
    EXPECT_LT(top.r, 4) << testing::PrintToString(top);
}

// A camera draws with the lamps whose reach it sees, the nearest reach first, at most sixteen.
class ChooseLightsTest : public testing_support::EngineTest {
protected:
    PointLight* AddLamp(Vector3 position, float range) {
        GameObject* lamp = Create("Lamp");
        lamp->transform().SetPosition(position);
        auto* light = lamp->AddComponent<PointLight>();
        light->range = range;
        return light;
    }
};

TEST_F(ChooseLightsTest, TakesTheNearestReachesTheViewSees) {
    // Looking along +z from the origin.
    glm::mat4 view = glm::lookAtLH(Vector3{0, 0, 0}, Vector3{0, 0, 1}, Vector3{0, 1, 0});
    gl::Frustum frustum;
    frustum.Set(glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.3f, 1000.0f) * view);
    for (int i = 20; i >= 1; --i)
        AddLamp({0, 0, 2.0f * i}, 1);
    AddLamp({0, 0, -5}, 1)->color = kRed;         // behind, out of reach of the view
    PointLight* around = AddLamp({0, 0, -2}, 3);  // behind, but the eye is in its reach
    AddLamp({0, 0, 3}, 1)->intensity = 0;         // dark
    std::vector<const PointLight*> scratch;
    gl::FrameLights lights;
    gl::ChooseLights({0, 0, 0}, frustum, scratch, lights);
    ASSERT_EQ(lights.count, gl::FrameLights::kMax);
    EXPECT_EQ(scratch.front(), around);
    for (int i = 1; i < lights.count; ++i)
        EXPECT_FLOAT_EQ(lights.positions[i].z, 2.0f * i) << "then the row, nearest first";
    EXPECT_FLOAT_EQ(lights.positions[0].w, 1.0f / 9) << "one over the range squared";
    EXPECT_EQ(lights.colors[0], glm::vec3(1, 1, 1));
}

}  // namespace
