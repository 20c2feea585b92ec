// Cameras as the screen shows them: where things appear, viewports, depth order, clear flags,
// the sky, field of view and clip planes.

#include "tests/engine/render/RenderFixture.h"

#include "engine/input/InputSystem.h"

#include <string>
#include <vector>

using namespace engine;
using namespace render_testing;

namespace {

struct PlacementCase {
    const char* name;
    Vector3 cameraEuler;
    Vector3 boxPosition;
    int x, y;  // a pixel that must show the box (the image's top left is 0, 0)
};

class PlacementTest : public RenderTest, public testing::WithParamInterface<PlacementCase> {};

// The engine's axes: X right, Y up, Z forward; a positive X angle pitches the view down and a
// positive Y angle turns it right.
TEST_P(PlacementTest, ShowsTheBoxWhereTheAxesPutIt) {
    const PlacementCase& c = GetParam();
    AddCamera(CameraClearFlags::SolidColor, kBlue, {0, 0, 0}, c.cameraEuler);
    AddShape(MeshShape::Box, c.boxPosition)->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    RgbImage image = DrawFrame();
    EXPECT_TRUE(IsReddish(image.At(c.x, c.y))) << testing::PrintToString(image.At(c.x, c.y));
    EXPECT_EQ(image.At(2, 2), kBluePixel);
    // Off the centre, the mirror image of that pixel through the centre stays clear.
    if (std::abs(c.x - kWidth / 2) > 20 || std::abs(c.y - kHeight / 2) > 20) {
        EXPECT_EQ(image.At(kWidth - 1 - c.x, kHeight - 1 - c.y), kBluePixel);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Axes, PlacementTest,
    testing::Values(PlacementCase{"RightIsRight", {0, 0, 0}, {1.5f, 0, 5}, 225, 120},
                    PlacementCase{"UpIsUp", {0, 0, 0}, {0, 1.2f, 5}, 160, 67},
                    PlacementCase{"TurnedRightSeesPlusX", {0, 90, 0}, {5, 0, 0}, 160, 120},
                    PlacementCase{"PitchedDownSeesBelow", {90, 0, 0}, {0, -5, 0}, 160, 120},
                    PlacementCase{"TurnedAroundSeesBehind", {0, 180, 0}, {1.5f, 0, -5}, 95, 120}),
    [](const auto& info) { return std::string(info.param.name); });

struct ViewportCase {
    const char* name;
    float overlayDepth;
    Vector4 overlayRect;
    std::vector<std::pair<int, int>> green, blue;  // pixels of each camera's clear colour
};

class ViewportTest : public RenderTest, public testing::WithParamInterface<ViewportCase> {};

// A full-window blue camera at depth 0 and a green one in a part of the window.
TEST_P(ViewportTest, EachCameraClearsItsRectInDepthOrder) {
    const ViewportCase& c = GetParam();
    AddCamera(CameraClearFlags::SolidColor, kBlue);
    Camera* overlay = AddCamera(CameraClearFlags::SolidColor, kGreen);
    overlay->depth = c.overlayDepth;
    overlay->rect = c.overlayRect;
    RgbImage image = DrawFrame();
    for (auto [x, y] : c.green)
        EXPECT_EQ(image.At(x, y), kGreenPixel) << x << ", " << y;
    for (auto [x, y] : c.blue)
        EXPECT_EQ(image.At(x, y), kBluePixel) << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(
    Rects, ViewportTest,
    testing::Values(
        ViewportCase{"LeftHalf", 1, {0, 0, 0.5f, 1}, {{5, 120}, {155, 5}}, {{165, 120}, {315, 5}}},
        // The rect's origin is the bottom left of the window.
        ViewportCase{
            "BottomHalf", 1, {0, 0, 1, 0.5f}, {{160, 235}, {5, 125}}, {{160, 5}, {5, 115}}},
        ViewportCase{"TopRightQuarter",
                     1,
                     {0.5f, 0.5f, 0.5f, 0.5f},
                     {{315, 5}, {165, 115}},
                     {{155, 5}, {315, 125}, {5, 235}}},
        ViewportCase{"DrawnFirstIsCovered", -1, {0, 0, 0.5f, 1}, {}, {{5, 120}, {315, 120}}},
        ViewportCase{"EmptyRectDrawsNothing", 1, {0.2f, 0.2f, 0, 0.5f}, {}, {{64, 120}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, CameraWithEmptyViewportIsNotCounted) {
    AddCamera()->rect = {0, 0, 0, 0};
    DrawFrame();
    EXPECT_EQ(renderer.lastFrame().cameras, 0);
}

struct ClearCase {
    const char* name;
    CameraClearFlags flags;
    Rgb corner;  // where the second camera sees no shape
};

class ClearFlagsTest : public RenderTest, public testing::WithParamInterface<ClearCase> {};

// The first camera clears to blue and sees nothing; the second, drawn after it, sees the box.
TEST_P(ClearFlagsTest, SecondCameraKeepsOrClearsWhatTheFirstDrew) {
    const ClearCase& c = GetParam();
    AddCamera(CameraClearFlags::SolidColor, kBlue, {0, 0, 0}, {0, 180, 0});
    Camera* second = AddCamera(c.flags, kGreen);
    second->depth = 1;
    AddShape(MeshShape::Box, {0, 0, 2});
    RgbImage image = DrawFrame();
    EXPECT_TRUE(IsReddish(Centre(image))) << testing::PrintToString(Centre(image));
    EXPECT_EQ(image.At(2, 2), c.corner);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, ClearFlagsTest,
    testing::Values(ClearCase{"SolidColor", CameraClearFlags::SolidColor, kGreenPixel},
                    ClearCase{"Depth", CameraClearFlags::Depth, kBluePixel},
                    ClearCase{"Nothing", CameraClearFlags::Nothing, kBluePixel}),
    [](const auto& info) { return std::string(info.param.name); });

int ReddishPixels(const RgbImage& image) {
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            count += IsReddish(image.At(x, y)) ? 1 : 0;
    return count;
}

// A software renderer's screen takes slices of the depth range in turn instead of clearing its
// depth for each camera. Over more frames than there are slices, with a box moving away from the
// camera, so that what nearer frames left behind would hide it, and a second camera clearing
// depth only and drawing over the first, the slices draw what a clear every time draws.
TEST_F(RenderTest, DepthSlicesDrawWhatClearingEveryTimeDraws) {
    AddCamera(CameraClearFlags::Skybox);
    Camera* side = AddCamera(CameraClearFlags::Depth, kGreen, {4, 1, -3}, {10, -40, 0});
    side->depth = 1;
    MeshRenderer* leaving = AddShape(MeshShape::Box);
    MeshRenderer* crossing = AddShape(MeshShape::Sphere, {0, 0, 1}, kGreen);
    AddShape(MeshShape::Capsule, {-1, 0, 3}, kBlue);
    auto drawFrames = [&](int slices) {
        renderer.SetDepthSlices(slices);
        std::vector<RgbImage> frames;
        for (int frame = 0; frame < 7; ++frame) {
            leaving->transform().SetPosition({0.3f, 0, -3.0f + 1.5f * frame});
            crossing->transform().SetPosition({-2.0f + 0.7f * frame, 0, 1});
            frames.push_back(DrawFrame());
        }
        return frames;
    };
    std::vector<RgbImage> cleared = drawFrames(1);
    std::vector<RgbImage> sliced = drawFrames(4);
    for (size_t frame = 0; frame < cleared.size(); ++frame) {
        EXPECT_GT(ReddishPixels(cleared[frame]), 300) << "frame " << frame;
        EXPECT_TRUE(cleared[frame].rgb == sliced[frame].rgb) << "frame " << frame;
    }
}

// Renderers taking turns at one screen each find their slices' depth overwritten by the other's:
// the box, moved away after the other renderer drew it near, must not hide behind its own past.
TEST_F(RenderTest, ARendererTakingOverTheScreenClearsItsDepth) {
    AddCamera(CameraClearFlags::SolidColor);
    MeshRenderer* box = AddShape(MeshShape::Box, {0, 0, -3});
    std::string error;
    GlRenderer other;
    ASSERT_TRUE(other.Initialize(error)) << error;
    other.SetFramebufferSize(kWidth, kHeight);
    renderer.SetDepthSlices(4);
    other.SetDepthSlices(4);
    DrawFrame();
    for (int frame = 0; frame < 3; ++frame)
        other.Render();
    box->transform().SetPosition({0, 0, 3});
    EXPECT_TRUE(IsReddish(Centre(DrawFrame())));
}

class SkyTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        renderer.settings().skyTopColor = kBlue;
        renderer.settings().skyHorizonColor = Color{1, 1, 1, 1};
    }
};

TEST_F(SkyTest, HorizonAtEyeLevelBlendsToTheTopColourAbove) {
    AddCamera(CameraClearFlags::Skybox, kGreen, {0, 0, 0});
    RgbImage image = DrawFrame();
    const Rgb white{255, 255, 255};
    EXPECT_TRUE(IsNear(image.At(kWidth / 2, kHeight / 2), white, 8));  // the horizon
    EXPECT_TRUE(IsNear(image.At(kWidth / 2, kHeight - 1), white, 1));  // below it
    Rgb top = image.At(kWidth / 2, 0);
    EXPECT_TRUE(top.b > 200 && top.r < 128) << testing::PrintToString(top);
    Rgb between = image.At(kWidth / 2, kHeight / 4);
    EXPECT_TRUE(between.r < 250 && between.r > top.r) << testing::PrintToString(between);
}

TEST_F(SkyTest, StraightUpIsTheTopColour) {
    AddCamera(CameraClearFlags::Skybox, kGreen, {0, 0, 0}, {-90, 0, 0});
    EXPECT_TRUE(IsNear(Centre(DrawFrame()), kBluePixel, 2));
}

// Pitched down past half the field of view, no part of the view looks above the horizon.
TEST_F(SkyTest, LookingDownIsTheHorizonColourAllOver) {
    AddCamera(CameraClearFlags::Skybox, kGreen, {0, 0, 0}, {60, 0, 0});
    RgbImage image = DrawFrame();
    const Rgb white{255, 255, 255};
    for (auto [x, y] : {std::pair{0, 0},
                        {kWidth - 1, 0},
                        {kWidth / 2, kHeight / 2},
                        {0, kHeight - 1},
                        {kWidth - 1, kHeight - 1}})
        EXPECT_EQ(image.At(x, y), white) << x << ", " << y;
}

// Rolled onto its side, the horizon stands upright through the centre: the half looking up
// shades to the top colour towards its edge, the other half stays the horizon's.
TEST_F(SkyTest, RolledTheHorizonStandsUpright) {
    AddCamera(CameraClearFlags::Skybox, kGreen, {0, 0, 0}, {0, 0, 90});
    RgbImage image = DrawFrame();
    Rgb left = image.At(2, kHeight / 2), right = image.At(kWidth - 3, kHeight / 2);
    const Rgb white{255, 255, 255};
    Rgb upper = left == white ? right : left;
    EXPECT_TRUE(left == white || right == white) << testing::PrintToString(left);
    EXPECT_TRUE(upper.b > 200 && upper.r < 64) << testing::PrintToString(upper);
    for (int y : {2, kHeight / 2, kHeight - 3})
        EXPECT_EQ(image.At(left == white ? 2 : kWidth - 3, y), white) << y;
}

TEST_F(SkyTest, ShapesDrawOverTheSky) {
    AddCamera(CameraClearFlags::Skybox);
    AddShape(MeshShape::Box);
    EXPECT_TRUE(IsReddish(Centre(DrawFrame())));
}

TEST_F(RenderTest, NarrowFieldOfViewFillsTheViewWithTheBox) {
    Camera* camera = AddCamera();
    AddShape(MeshShape::Box);
    EXPECT_EQ(DrawFrame().At(2, 2), kBluePixel);
    camera->fieldOfView = 5;
    Rgb corner = DrawFrame().At(2, 2);
    EXPECT_TRUE(IsReddish(corner)) << testing::PrintToString(corner);
}

// The box's front face is 4.5 m away and its back 5.5 m.
struct ClipCase {
    const char* name;
    float nearPlane, farPlane;
    bool visible;
};

class ClipTest : public RenderTest, public testing::WithParamInterface<ClipCase> {};

TEST_P(ClipTest, DrawsOnlyBetweenTheClipPlanes) {
    const ClipCase& c = GetParam();
    Camera* camera = AddCamera();
    camera->nearClipPlane = c.nearPlane;
    camera->farClipPlane = c.farPlane;
    AddShape(MeshShape::Box);
    Rgb centre = Centre(DrawFrame());
    if (c.visible)
        EXPECT_TRUE(IsReddish(centre)) << testing::PrintToString(centre);
    else
        EXPECT_EQ(centre, kBluePixel);
}

INSTANTIATE_TEST_SUITE_P(Planes, ClipTest,
                         testing::Values(ClipCase{"Between", 0.3f, 10, true},
                                         ClipCase{"BeyondFar", 0.3f, 4, false},
                                         ClipCase{"BeforeNear", 6, 100, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A cube seen face on covers as many pixels across as up and down in a wide window.
TEST_F(RenderTest, KeepsTheViewportsAspect) {
    AddCamera();
    AddShape(MeshShape::Box);
    RgbImage image = DrawFrame();
    int across = 0, down = 0;
    for (int x = 0; x < image.width; ++x)
        across += IsReddish(image.At(x, image.height / 2));
    for (int y = 0; y < image.height; ++y)
        down += IsReddish(image.At(image.width / 2, y));
    EXPECT_GT(across, 20);
    EXPECT_NEAR(across, down, 2);
}

// Screen points and rays agree with what is drawn: a box shows at the pixel its centre maps
// to, and the ray back through that pixel passes through the centre, for a camera turned and
// drawing into the right half of the window only.
TEST_F(RenderTest, ScreenPointsAndRaysMatchTheDrawing) {
    InputSystem input;
    input.SetScreenSize(kWidth, kHeight);
    engine->AddModule(input);
    Camera* camera = AddCamera(CameraClearFlags::SolidColor, kBlue, {1, 2, -4}, {10, 20, 0});
    camera->rect = {0.5f, 0, 0.5f, 1};
    const Vector3 centres[] = {{2.5f, 1.2f, 4}, {2, 0.5f, 8}, {3, 3, 3}};
    for (const Vector3& centre : centres) {
        SCOPED_TRACE(testing::PrintToString(std::vector<float>{centre.x, centre.y, centre.z}));
        MeshRenderer* box = AddShape(MeshShape::Box, centre);
        box->transform().SetLocalScale({0.3f, 0.3f, 0.3f});
        Vector3 screen = camera->WorldToScreenPoint(centre);
        EXPECT_GT(screen.x, kWidth / 2.0f);
        EXPECT_NEAR(screen.z, glm::dot(centre - Vector3(1, 2, -4), camera->transform().forward()),
                    1e-3f);
        RgbImage image = DrawFrame();
        int x = static_cast<int>(screen.x), y = kHeight - 1 - static_cast<int>(screen.y);
        EXPECT_TRUE(IsReddish(image.At(x, y))) << testing::PrintToString(image.At(x, y));

        Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
        Vector3 toCentre = centre - ray.origin;
        float along = glm::dot(toCentre, ray.direction);
        EXPECT_GT(along, 0);
        EXPECT_LT(glm::length(ray.GetPoint(along) - centre), 1e-3f);
        EXPECT_NEAR(glm::length(ray.origin - camera->transform().position()),
                    camera->nearClipPlane, 0.2f)
            << "the ray starts on the near plane";
        box->gameObject().SetActive(false);
    }
    engine->RemoveModule(input);
}

}  // namespace
