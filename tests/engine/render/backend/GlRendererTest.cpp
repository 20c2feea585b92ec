// What the renderer draws: shapes, their colours and light, what hides them, fog and blending.

#include "tests/engine/render/RenderFixture.h"

#include "engine/core/World.h"
#include "engine/render/ColorCorrection.h"
#include "engine/render/DisplaySettings.h"
#include "engine/render/art/Mesh.h"
#include "engine/render/backend/GlMeshPass.h"

#include <algorithm>
#include <cmath>
#include <set>

using namespace engine;
using namespace render_testing;

namespace {

TEST_F(RenderTest, DrawsARedBoxOverTheClearColour) {
    AddCamera();
    AddShape(MeshShape::Box);
    RgbImage image = DrawFrame();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    EXPECT_TRUE(IsReddish(Centre(image))) << testing::PrintToString(Centre(image));
    for (auto [x, y] :
         {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
        EXPECT_EQ(image.At(x, y), kBluePixel) << x << ", " << y;
    EXPECT_EQ(renderer.lastFrame().cameras, 1);
    EXPECT_EQ(renderer.lastFrame().drawCalls, 1);
}

// At a render scale under 100 % the scene is drawn into a smaller picture and stretched over the
// whole window; with effects on, their picture is the smaller one too.
TEST_F(RenderTest, TheRenderScaleDrawsTheSceneSmallerAndStretchesItOverTheWindow) {
    Camera* camera = AddCamera();
    AddShape(MeshShape::Box);
    struct Scale {
        int percent;
        int width, height;
    };
    for (auto [percent, width, height] : {Scale{50, 160, 120}, Scale{75, 240, 180},
                                          Scale{100, kWidth, kHeight}, Scale{50, 160, 120}}) {
        SCOPED_TRACE(percent);
        DisplaySettings::Current().renderScalePercent = percent;
        RgbImage image = DrawFrame();
        EXPECT_EQ(renderer.lastFrame().sceneWidth, width);
        EXPECT_EQ(renderer.lastFrame().sceneHeight, height);
        ASSERT_EQ(image.width, kWidth);
        EXPECT_TRUE(IsReddish(Centre(image)));
        for (auto [x, y] :
             {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
            EXPECT_EQ(image.At(x, y), kBluePixel) << x << ", " << y;
    }
    // The box's edge is as far out at half the scale as at the full one, within a stretched
    // pixel.
    auto edge = [this](int percent) {
        DisplaySettings::Current().renderScalePercent = percent;
        RgbImage image = DrawFrame();
        int x = kWidth / 2;
        while (x < kWidth && IsReddish(image.At(x, kHeight / 2)))
            ++x;
        return x;
    };
    EXPECT_NEAR(edge(50), edge(100), 2);
    camera->gameObject().AddComponent<ColorCorrection>()->saturation = 0;
    DisplaySettings::Current().renderScalePercent = 50;
    RgbImage image = DrawFrame();
    EXPECT_EQ(renderer.lastFrame().sceneWidth, 160);
    EXPECT_EQ(renderer.lastFrame().postPasses, 1);
    Rgb corner = image.At(0, 0);
    EXPECT_TRUE(corner.r == corner.g && corner.g == corner.b && corner.r > 0)
        << "the grey of the effects reaches the stretched picture";
}

struct HiddenCase {
    const char* name;
    void (*hide)(MeshRenderer& box);
};

class HiddenShapeTest : public RenderTest, public testing::WithParamInterface<HiddenCase> {};

// Each way of taking the box away leaves the clear colour behind, and drawing resumes when the
// box is given back.
TEST_P(HiddenShapeTest, LeavesTheClearColour) {
    AddCamera();
    MeshRenderer* box = AddShape(MeshShape::Box);
    ASSERT_TRUE(IsReddish(Centre(DrawFrame())));
    GetParam().hide(*box);
    EXPECT_EQ(Centre(DrawFrame()), kBluePixel);
    EXPECT_EQ(renderer.lastFrame().drawCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HiddenShapeTest,
    testing::Values(HiddenCase{"MovedBehindTheCamera",
                               [](MeshRenderer& box) {
                                   box.transform().SetPosition({0, 0, -10});
                               }},
                    HiddenCase{"MovedToTheSide",
                               [](MeshRenderer& box) {
                                   box.transform().SetPosition({50, 0, 0});
                               }},
                    HiddenCase{"RendererDisabled",
                               [](MeshRenderer& box) { box.SetEnabled(false); }},
                    HiddenCase{"ObjectDeactivated",
                               [](MeshRenderer& box) { box.gameObject().SetActive(false); }},
                    HiddenCase{"ParentDeactivated",
                               [](MeshRenderer& box) {
                                   GameObject* parent = GameObject::Create("Parent");
                                   box.gameObject().SetParent(parent);
                                   parent->SetActive(false);
                               }},
                    HiddenCase{"ObjectDestroyed",
                               [](MeshRenderer& box) {
                                   Destroy(&box.gameObject());
                                   World::Current().FlushDestroyed();
                               }},
                    HiddenCase{"ScaledToNothing",
                               [](MeshRenderer& box) {
                                   box.transform().SetLocalScale({0, 1, 1});
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, DisabledRendererDrawsAgainWhenEnabled) {
    AddCamera();
    MeshRenderer* box = AddShape(MeshShape::Box);
    box->SetEnabled(false);
    EXPECT_EQ(Centre(DrawFrame()), kBluePixel);
    box->SetEnabled(true);
    EXPECT_TRUE(IsReddish(Centre(DrawFrame())));
}

TEST_F(RenderTest, NoCameraDrawsBlack) {
    AddShape(MeshShape::Box);
    RgbImage image = DrawFrame();
    EXPECT_EQ(Centre(image), (Rgb{0, 0, 0}));
    EXPECT_EQ(renderer.lastFrame().cameras, 0);
}

TEST_F(RenderTest, DisabledCameraDrawsNothing) {
    AddCamera(CameraClearFlags::SolidColor, kGreen)->SetEnabled(false);
    AddShape(MeshShape::Box);
    EXPECT_EQ(Centre(DrawFrame()), (Rgb{0, 0, 0}));
}

// The nearer box must hide the farther one whichever is drawn last.
class DepthTest : public RenderTest, public testing::WithParamInterface<bool> {};

TEST_P(DepthTest, NearerShapeHidesFartherOne) {
    AddCamera();
    bool nearFirst = GetParam();
    if (nearFirst) AddShape(MeshShape::Box, {0, 0, 0}, kGreen);
    AddShape(MeshShape::Box, {0, 0, 3}, kRed)->transform().SetLocalScale({3, 3, 1});
    if (!nearFirst) AddShape(MeshShape::Box, {0, 0, 0}, kGreen);
    Rgb centre = Centre(DrawFrame());
    EXPECT_TRUE(centre.g > 100 && centre.r < 20) << testing::PrintToString(centre);
}

INSTANTIATE_TEST_SUITE_P(MadeInEitherOrder, DepthTest, testing::Bool());

TEST_F(RenderTest, FacesTowardTheSunAreBrighterThanFacesInShade) {
    renderer.settings().sunDirection = {0, -1, 0};  // straight down
    // Seen from above and in front, the top face is lit and the front face only by ambient.
    AddCamera(CameraClearFlags::SolidColor, kBlue, {0, 3, -3}, {45, 0, 0});
    AddShape(MeshShape::Box, {0, 0, 0}, Color{1, 1, 1, 1})->transform().SetLocalScale({2, 2, 2});
    RgbImage image = DrawFrame();
    Rgb top = image.At(kWidth / 2, kHeight / 2 - 20);
    Rgb front = image.At(kWidth / 2, kHeight / 2 + 20);
    EXPECT_GT(top.r, front.r + 40) << testing::PrintToString(top) << testing::PrintToString(front);
}

// Turned up by -90 degrees about X, the box shows the camera its top face: lit by its local
// normal it would shine, lit by its world normal (facing the camera, across the sunlight) it
// is dark.
TEST_F(RenderTest, LightFollowsTheShapesRotation) {
    RenderSettings& look = renderer.settings();
    look.sunDirection = {0, -1, 0};
    look.ambientSkyColor = look.ambientGroundColor = Color{0, 0, 0, 1};
    AddCamera();
    MeshRenderer* box = AddShape(MeshShape::Box, {0, 0, 0}, Color{1, 1, 1, 1});
    box->transform().SetEulerAngles({-90, 0, 0});
    EXPECT_TRUE(IsNear(Centre(DrawFrame()), Rgb{0, 0, 0}, 2));
}

// A cone squashed flat has sides that face nearly straight up, into the sunlight: a stretched
// shape's normals must follow its surface, not its stretch.
TEST_F(RenderTest, SquashedShapeIsLitByItsSurfacesFacing) {
    RenderSettings& look = renderer.settings();
    look.sunDirection = {0, -1, 0};
    look.ambientSkyColor = look.ambientGroundColor = Color{0, 0, 0, 1};
    AddCamera(CameraClearFlags::SolidColor, kBlue, {0, 5, 0}, {90, 0, 0});
    AddShape(MeshShape::Cone, {0, 0, 0}, Color{1, 1, 1, 1})
        ->transform()
        .SetLocalScale({4, 0.2f, 4});
    Rgb centre = Centre(DrawFrame());
    EXPECT_GT(centre.r, 200) << testing::PrintToString(centre);
}

TEST_F(RenderTest, EmissiveColourGlowsWithoutLight) {
    RenderSettings& look = renderer.settings();
    look.sunIntensity = 0;
    look.ambientSkyColor = look.ambientGroundColor = Color{0, 0, 0, 1};
    AddCamera();
    MeshRenderer* box = AddShape(MeshShape::Box);
    EXPECT_EQ(Centre(DrawFrame()), (Rgb{0, 0, 0}));  // unlit red is black
    box->emissiveColor = Color{1, 1, 0, 1};
    EXPECT_TRUE(IsNear(Centre(DrawFrame()), Rgb{255, 255, 0}));
}

struct FogCase {
    const char* name;
    float distance;
    bool fogOn;
    bool expectFogColour;
};

class FogTest : public RenderTest, public testing::WithParamInterface<FogCase> {};

TEST_P(FogTest, TintsFarShapesTowardTheFogColour) {
    const FogCase& c = GetParam();
    RenderSettings& look = renderer.settings();
    look.fog = c.fogOn;
    look.fogColor = kGreen;
    look.fogStart = 20;
    look.fogEnd = 100;
    Camera* camera = AddCamera();
    camera->farClipPlane = 1000;
    // Far boxes are made bigger so that they still fill the centre of the view.
    float size = c.distance / 5;
    AddShape(MeshShape::Box, {0, 0, c.distance - 5})->transform().SetLocalScale({size, size, 1});
    Rgb centre = Centre(DrawFrame());
    if (c.expectFogColour)
        EXPECT_TRUE(IsNear(centre, kGreenPixel, 2)) << testing::PrintToString(centre);
    else
        EXPECT_TRUE(IsReddish(centre)) << testing::PrintToString(centre);
}

INSTANTIATE_TEST_SUITE_P(Distances, FogTest,
                         testing::Values(FogCase{"NearIsClear", 5, true, false},
                                         FogCase{"BeyondTheEndIsAllFog", 150, true, true},
                                         FogCase{"FogOffKeepsTheColour", 150, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Fog to green from `start` to `end` metres and no light, so that glowing shapes show their
// glow and the fog alone.
void FogGreenInTheDark(RenderSettings& look, float start, float end) {
    look.fogColor = kGreen;
    look.fogStart = start;
    look.fogEnd = end;
    look.sunIntensity = 0;
    look.ambientSkyColor = look.ambientGroundColor = Color{0, 0, 0, 1};
}

TEST_F(RenderTest, FogHalfwayBlendsHalfway) {
    FogGreenInTheDark(renderer.settings(), 0, 10);
    AddCamera();
    // The front face of a flat glowing box, 5 m from the camera.
    MeshRenderer* box = AddShape(MeshShape::Box, {0, 0, 0.5f}, Color{0, 0, 0, 1});
    box->emissiveColor = kRed;
    box->transform().SetLocalScale({1, 1, 1});
    Rgb centre = Centre(DrawFrame());
    EXPECT_TRUE(IsNear(centre, Rgb{128, 128, 0}, 8)) << testing::PrintToString(centre);
}

struct FloorFogCase {
    const char* name;
    float floorSize;  // in metres; the plane's tiles are 1/kPlaneTiles of it
    int tolerance;    // in levels of 255
};

class FloorFogTest : public RenderTest, public testing::WithParamInterface<FloorFogCase> {};

// A glowing red floor reaching from under the camera to the distance, fogged green from 20 to
// 100 m: each row of the view shows the fog of the distance it looks at. Tiles a twentieth of
// the fog's range or shorter take one corner's fog all over, within 1/20 of the way to green;
// longer ones are fogged at their corners, within a few levels; the tiles of a floor ten
// kilometres wide are longer than the whole fog and must be fogged pixel by pixel (at their
// corners the floor under the camera would be all fog).
TEST_P(FloorFogTest, EachRowShowsTheFogOfItsDistance) {
    const FloorFogCase& c = GetParam();
    FogGreenInTheDark(renderer.settings(), 20, 100);
    constexpr float kEyeHeight = 5;
    Camera* camera = AddCamera(CameraClearFlags::SolidColor, kBlue, {0, kEyeHeight, 0});
    camera->farClipPlane = 1000;
    MeshRenderer* floor =
        AddShape(MeshShape::Plane, {0, 0, c.floorSize / 2 - 10}, Color{0, 0, 0, 1});
    floor->emissiveColor = kRed;
    floor->transform().SetLocalScale({c.floorSize, 1, c.floorSize});
    RgbImage image = DrawFrame();
    const float tanHalfView = std::tan(glm::radians(camera->fieldOfView / 2));
    int checked = 0;
    for (int row = kHeight / 2 + 4; row < kHeight; row += 4) {
        // The ray through the row's centre, down from level by the angle whose tangent is `drop`.
        float drop =
            (static_cast<float>(row) + 0.5f - kHeight / 2.0f) / (kHeight / 2.0f) * tanHalfView;
        float distance = kEyeHeight * std::sqrt(1 + drop * drop) / drop;
        if (distance > std::min(300.0f, c.floorSize - 15)) continue;  // past the floor's end
        float fog = std::clamp((distance - 20) / 80, 0.0f, 1.0f);
        Rgb expected = ToPixel(Color{1 - fog, fog, 0, 1});
        Rgb seen = image.At(kWidth / 2, row);
        EXPECT_TRUE(IsNear(seen, expected, c.tolerance))
            << "row " << row << " at " << distance << " m: " << testing::PrintToString(seen)
            << " against " << testing::PrintToString(expected);
        ++checked;
    }
    EXPECT_GT(checked, 20);
}

INSTANTIATE_TEST_SUITE_P(Floors, FloorFogTest,
                         testing::Values(FloorFogCase{"FoggedFaceByFace", 80, 14},
                                         FloorFogCase{"FoggedAtTheCorners", 400, 14},
                                         FloorFogCase{"FoggedPixelByPixel", 10000, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// A sea four kilometres wide seen from its middle, looking across one half and then the other:
// the pieces behind the camera are not drawn, and the sea still reaches the horizon.
TEST_F(RenderTest, AWidePlaneIsDrawnWhereItsPiecesAreInView) {
    renderer.settings().fog = false;
    Camera* camera = AddCamera(CameraClearFlags::SolidColor, kBlue, {0, 20, 0});
    camera->farClipPlane = 3000;
    MeshRenderer* sea = AddShape(MeshShape::Plane, {0, 0, 0}, Color{0, 0, 0, 1});
    sea->emissiveColor = kRed;
    sea->transform().SetLocalScale({4000, 1, 4000});
    const int allVertices = kPlaneTiles * kPlaneTiles * 6;
    for (float yaw : {0.0f, 180.0f, 90.0f}) {
        camera->transform().SetEulerAngles({5, yaw, 0});
        RgbImage image = DrawFrame();
        EXPECT_EQ(image.At(kWidth / 2, kHeight - 1), (Rgb{255, 0, 0})) << "yaw " << yaw;
        EXPECT_EQ(image.At(kWidth / 2, kHeight / 2 + 2), (Rgb{255, 0, 0})) << "out to the horizon";
        const RenderStats& drawn = renderer.lastFrame();
        EXPECT_GT(drawn.meshVertices, 0);
        EXPECT_LE(drawn.meshVertices, allVertices * 5 / 8) << "yaw " << yaw;
        EXPECT_EQ(drawn.shapes, 1);
    }
}

// Two half-transparent glowing boxes, one behind the other: the nearer one's colour must
// dominate, whichever was made first.
class TransparencyOrderTest : public RenderTest, public testing::WithParamInterface<bool> {};

TEST_P(TransparencyOrderTest, BlendsFromBackToFront) {
    AddCamera(CameraClearFlags::SolidColor, Color{0, 0, 0, 1});
    auto addGlass = [this](Vector3 position, Color glow) {
        MeshRenderer* glass = AddShape(MeshShape::Box, position, Color{0, 0, 0, 0.5f});
        glass->transparent = true;
        glass->emissiveColor = glow;
    };
    bool nearFirst = GetParam();
    if (nearFirst) addGlass({0, 0, 0}, kGreen);
    addGlass({0, 0, 3}, kRed);
    if (!nearFirst) addGlass({0, 0, 0}, kGreen);
    Rgb centre = Centre(DrawFrame());
    // Back to front over black: green 0.5 over (red 0.5 over black) = (64, 128, 0).
    EXPECT_TRUE(IsNear(centre, Rgb{64, 128, 0}, 8)) << testing::PrintToString(centre);
}

INSTANTIATE_TEST_SUITE_P(MadeInEitherOrder, TransparencyOrderTest, testing::Bool());

TEST_F(RenderTest, OpaqueShapeInFrontHidesTransparentOne) {
    AddCamera();
    MeshRenderer* glass = AddShape(MeshShape::Box, {0, 0, 3}, Color{0, 1, 0, 0.5f});
    glass->transparent = true;
    AddShape(MeshShape::Box, {0, 0, 0});
    EXPECT_TRUE(IsReddish(Centre(DrawFrame())));
}

// A mesh given its own colours at the corners of a face blends them across it, even where its
// faces are short enough to take one colour each when they have one.
TEST_F(RenderTest, AFaceWithColoursAtItsCornersBlendsThem) {
    renderer.settings().fog = false;
    AddCamera(CameraClearFlags::SolidColor, Color{0, 0, 0, 1});
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, black{0, 0, 0, 255};
    auto corner = [&](float x, float y, Color32 glow) {
        return MeshVertex{{x, y, 0}, {0, 0, -1}, black, glow};
    };
    // A square facing the camera, red down its left side and green down its right.
    std::vector<MeshVertex> square = {
        corner(-1, -1, red), corner(-1, 1, red),  corner(1, 1, green),
        corner(-1, -1, red), corner(1, 1, green), corner(1, -1, green),
    };
    MeshRenderer* renderer = AddShape(MeshShape::Box, {0, 0, 0});
    renderer->sharedMesh = std::make_shared<const Mesh>(std::move(square));
    Rgb middle = Centre(DrawFrame());
    EXPECT_TRUE(IsNear(middle, Rgb{128, 128, 0}, 24)) << testing::PrintToString(middle);
}

// Faces of one colour each are drawn through indices that share corners between neighbours;
// every face must still show its own colour, not a neighbour's.
TEST_F(RenderTest, FacesSharingCornersEachShowTheirOwnColour) {
    renderer.settings().fog = false;
    Camera* camera = AddCamera(CameraClearFlags::SolidColor, Color{0, 0, 0, 1}, {0, 0, -6});
    const Color32 glows[] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    // A 4 x 4 grid of squares facing the camera, each cut into two triangles along the same
    // diagonal, so that every inner corner is shared by up to six triangles.
    constexpr int kCells = 4;
    MeshBuilder builder;
    std::vector<Vector3> centres;
    auto at = [](int x, int y) { return Vector3{x - kCells / 2.0f, y - kCells / 2.0f, 0}; };
    for (int y = 0; y < kCells; ++y)
        for (int x = 0; x < kCells; ++x) {
            Vector3 a = at(x, y), b = at(x, y + 1), c = at(x + 1, y + 1), d = at(x + 1, y);
            for (auto [p, q, r] : {std::array{a, b, c}, std::array{a, c, d}}) {
                Color32 glow = glows[centres.size() % 4];
                builder.AddTriangle(p, q, r, Color{0, 0, 0, 1},
                                    Color{glow.r / 255.0f, glow.g / 255.0f, glow.b / 255.0f, 1});
                centres.push_back((p + q + r) / 3.0f);
            }
        }
    AddShape(MeshShape::Box)->sharedMesh = builder.Build();
    glm::mat4 toClip =
        camera->ProjectionMatrix(static_cast<float>(kWidth) / kHeight) * camera->ViewMatrix();
    RgbImage image = DrawFrame();
    for (size_t i = 0; i < centres.size(); ++i) {
        glm::vec4 clip = toClip * glm::vec4(centres[i], 1.0f);
        auto pixelAt = [](float ndc, int size) {
            return static_cast<int>((ndc * 0.5f + 0.5f) * static_cast<float>(size));
        };
        // Rows are read from the top.
        Rgb pixel = image.At(pixelAt(clip.x / clip.w, kWidth),
                             kHeight - 1 - pixelAt(clip.y / clip.w, kHeight));
        Color32 glow = glows[i % 4];
        EXPECT_EQ(pixel, (Rgb{glow.r, glow.g, glow.b})) << "triangle " << i;
    }
}

// Each triangle keeps its own last corner; its other corners point to a last corner at the same
// position where there is one, and to the first corner there where not, so a closed shape or a
// grid is drawn with about one vertex a triangle.
TEST(LastCornerIndicesTest, OtherCornersShareLastCornersAtTheSamePosition) {
    auto vertex = [](float x, float y) { return MeshVertex{{x, y, 0}, {0, 0, -1}, {}, {}}; };
    // A square as two triangles: (a, b, c) and (a, c, d). The second's a is no one's last corner
    // and shares the first's.
    MeshVertex a = vertex(0, 0), b = vertex(0, 1), c = vertex(1, 1), d = vertex(1, 0);
    std::vector<MeshVertex> square = {a, b, c, a, c, d};
    EXPECT_EQ(gl::LastCornerIndices(square, 0), (std::vector<uint32_t>{0, 1, 2, 0, 2, 5}));
    EXPECT_EQ(gl::LastCornerIndices(square, 10), (std::vector<uint32_t>{10, 11, 12, 10, 12, 15}));
    EXPECT_TRUE(gl::LastCornerIndices({}, 0).empty());

    for (MeshShape shape : {MeshShape::Sphere, MeshShape::Plane, MeshShape::Box}) {
        const std::vector<MeshVertex>& triangles = SharedMeshShape(shape);
        std::vector<uint32_t> indices = gl::LastCornerIndices(triangles, 0);
        ASSERT_EQ(indices.size(), triangles.size());
        for (size_t i = 0; i < indices.size(); ++i) {
            if (i % 3 == 2) {
                ASSERT_EQ(indices[i], i);
            }
            ASSERT_EQ(triangles[indices[i]].position, triangles[i].position) << i;
        }
        std::set<uint32_t> used(indices.begin(), indices.end());
        EXPECT_LE(used.size(), triangles.size() / 3 * 5 / 4) << static_cast<int>(shape);
    }
}

TEST_F(RenderTest, AlphaIsIgnoredUnlessTransparent) {
    AddCamera();
    AddShape(MeshShape::Box, {0, 0, 0}, Color{1, 0, 0, 0});
    EXPECT_TRUE(IsReddish(Centre(DrawFrame())));
}

TEST_F(RenderTest, MirroredQuadStillFacesTheCamera) {
    AddCamera();
    // A mirroring scale turns the winding over; the one-sided quad must still face the camera.
    AddShape(MeshShape::Quad)->transform().SetLocalScale({-2, 2, 1});
    AddShape(MeshShape::Box, {0, 0, 4}, kGreen)->transform().SetLocalScale({8, 8, 1});
    EXPECT_TRUE(IsReddish(Centre(DrawFrame())));
}

}  // namespace
