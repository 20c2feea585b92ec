// Height-field terrain: heights where the triangles are, colour bands, content errors, and
// what a camera sees of it.

#include "engine/render/RenderTypes.h"
#include "engine/render/Terrain.h"
#include "engine/render/art/Mesh.h"
#include "engine/render/backend/GlMeshPass.h"
#include "tests/engine/render/RenderFixture.h"

#include <array>
#include <functional>
#include <limits>

using namespace engine;
using namespace render_testing;

namespace {

class TerrainTest : public testing_support::EngineTest {
protected:
    TerrainTest() { RegisterRenderTypes(engine->types()); }

    Terrain* AddTerrain(int samplesX, int samplesZ, Vector3 size, std::vector<float> heights,
                        Vector3 position = {0, 0, 0}) {
        GameObject* object = Create("Ground");
        object->SetActive(false);
        object->transform().SetPosition(position);
        auto* terrain = object->AddComponent<Terrain>();
        terrain->samplesX = samplesX;
        terrain->samplesZ = samplesZ;
        terrain->size = size;
        terrain->heights = std::move(heights);
        object->SetActive(true);
        return terrain;
    }
};

// Terrains as a camera sees them, with no fog in the way.
class TerrainDrawingTest : public RenderTest {
protected:
    // The sun and the camera straight above.
    void LookDownFrom(Vector3 eye) {
        renderer.settings().sunDirection = {0, -1, 0};
        AddCamera(CameraClearFlags::SolidColor, kBlue, eye, {90, 0, 0});
    }
    // `configure` sets what else the terrain needs before it wakes and builds its mesh.
    Terrain* AddGround(int samplesX, int samplesZ, Vector3 size, std::vector<float> heights,
                       const std::function<void(Terrain&)>& configure = {}) {
        renderer.settings().fog = false;
        GameObject* object = Create("Ground");
        object->SetActive(false);
        auto* terrain = object->AddComponent<Terrain>();
        terrain->samplesX = samplesX;
        terrain->samplesZ = samplesZ;
        terrain->size = size;
        terrain->heights = std::move(heights);
        if (configure) configure(*terrain);
        object->SetActive(true);
        return terrain;
    }
};

TEST_F(TerrainTest, SamplesHeightOnTheDrawnTrianglesInWorldSpace) {
    // 3 x 2 samples over 20 x 10 m, rows along +x.
    Terrain* terrain = AddTerrain(3, 2, {20, 0, 10}, {0, 2, 4, 6, 8, 10}, {100, 5, 50});
    struct Case {
        Vector3 local;
        float height;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0},          {{10, 0, 0}, 2},
        {{20, 0, 10}, 10},       {{5, 0, 0}, 1},  // along the first row
        {{7.5f, 0, 2.5f}, 3.0f},  // below the diagonal: h00 + fx(h10-h00) + fz(h11-h10)
        {{2.5f, 0, 7.5f}, 5.0f},  // above it: h00 + fz(h01-h00) + fx(h11-h01)
    };
    for (const Case& c : cases) {
        float height = 0;
        ASSERT_TRUE(terrain->SampleHeight(c.local + Vector3{100, 0, 50}, height));
        EXPECT_NEAR(height, c.height + 5, 1e-4f) << ToString(c.local);
    }
    float unused = 0;
    EXPECT_FALSE(terrain->SampleHeight({99, 0, 55}, unused));
    EXPECT_FALSE(terrain->SampleHeight({110, 0, 61}, unused));
}

TEST_F(TerrainTest, BandsGoFromSandThroughGrassAndRockToSnowAndSteepSlopesAreRock) {
    Terrain* terrain = AddTerrain(2, 2, {10, 0, 10}, {0, 0, 0, 0});
    struct Case {
        float height, slope;
        Color expected;
    };
    const Case cases[] = {
        {0.2f, 0, terrain->sandColor},  {3, 10, terrain->grassColor}, {3, 60, terrain->rockColor},
        {0.2f, 60, terrain->rockColor}, {8, 0, terrain->rockColor},   {11, 0, terrain->snowColor},
        {11, 80, terrain->snowColor},
    };
    for (const Case& c : cases)
        EXPECT_EQ(terrain->BandColor(c.height, c.slope), c.expected)
            << c.height << " m, " << c.slope << " degrees";
}

TEST_F(TerrainTest, EachTriangleCarriesTheColourOfItsBand) {
    // 3 x 4 samples: the first two rows low (sand), the last two high (snow), a slope between.
    Terrain* terrain = AddTerrain(3, 4, {20, 0, 30}, {0, 0, 0, 0, 0, 0, 20, 20, 20, 20, 20, 20});
    auto* renderer = terrain->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr) << "a renderer is added to draw it";
    ASSERT_TRUE(renderer->sharedMesh);
    const auto& vertices = renderer->sharedMesh->vertices();
    ASSERT_EQ(vertices.size(), 2u * 3 * 2 * 3);
    int sand = 0, snow = 0;
    for (size_t i = 0; i < vertices.size(); i += 3) {
        float top = std::max(
            {vertices[i].position.y, vertices[i + 1].position.y, vertices[i + 2].position.y});
        EXPECT_GT(vertices[i].normal.y, 0) << "faces up";
        if (top == 0) {
            EXPECT_EQ(vertices[i].color, Color32::From(terrain->sandColor));
            ++sand;
        } else if (vertices[i].position.y == 20 && vertices[i + 1].position.y == 20) {
            EXPECT_EQ(vertices[i].color, Color32::From(terrain->snowColor));
            ++snow;
        }
    }
    EXPECT_EQ(sand, 4);
    EXPECT_EQ(snow, 4);
}

TEST_F(TerrainTest, WaterLiesOnlyOverTheCellsThatDipBelowIt) {
    // Three cells in a row, 10 m each; a gully along the second sample line wets the first two.
    Terrain* terrain = AddTerrain(4, 2, {30, 0, 10}, {5, 0, 5, 5, 5, 0, 5, 5});
    auto waterTriangles = [terrain] {
        std::vector<std::array<MeshVertex, 3>> found;
        const auto& vertices = terrain->GetComponent<MeshRenderer>()->sharedMesh->vertices();
        for (size_t i = 0; i + 2 < vertices.size(); i += 3)
            if (vertices[i].color == Color32::From(terrain->waterColor))
                found.push_back({vertices[i], vertices[i + 1], vertices[i + 2]});
        return found;
    };
    EXPECT_TRUE(waterTriangles().empty()) << "no water unless asked for";

    terrain->water = true;
    terrain->waterHeight = 1;
    terrain->Rebuild();
    auto found = waterTriangles();
    ASSERT_EQ(found.size(), 4u) << "two triangles for each of the two wet cells";
    for (const auto& triangle : found)
        for (const MeshVertex& corner : triangle) {
            EXPECT_EQ(corner.position.y, 1.0f);
            EXPECT_LE(corner.position.x, 20.0f) << "the dry third cell has none";
            EXPECT_GT(corner.normal.y, 0.99f) << "seen from above";
        }

    terrain->waterHeight = -1;  // the gully's floor is above it
    terrain->Rebuild();
    EXPECT_TRUE(waterTriangles().empty());
}

// The river's bed under the water is hidden by it, so it is not in the mesh; the banks, which
// rise out of it, are.
TEST_F(TerrainTest, GroundWhollyUnderTheWaterIsLeftOut) {
    // Three cells in a row, 10 m each; the middle one lies flat at the bottom of a gully.
    Terrain* terrain = AddTerrain(4, 2, {30, 0, 10}, {5, 0, 0, 5, 5, 0, 0, 5});
    auto groundTriangleCount = [terrain] {
        const auto& vertices = terrain->GetComponent<MeshRenderer>()->sharedMesh->vertices();
        int count = 0;
        for (size_t i = 0; i + 2 < vertices.size(); i += 3)
            if (vertices[i].color != Color32::From(terrain->waterColor)) ++count;
        return count;
    };
    EXPECT_EQ(groundTriangleCount(), 6) << "all of it without water";

    terrain->water = true;
    terrain->waterHeight = 1;
    terrain->Rebuild();
    EXPECT_EQ(groundTriangleCount(), 4) << "the banks' cells keep their ground";

    terrain->waterHeight = 0;  // level with the bed, which is then dry
    terrain->Rebuild();
    EXPECT_EQ(groundTriangleCount(), 6);
}

// From above, the gully shows the water and the banks either side show the ground.
TEST_F(TerrainDrawingTest, WaterShowsInTheGullyFromAbove) {
    LookDownFrom({30, 40, 10});
    // The water's edges at x = 11 and 49 m.
    AddGround(4, 2, {60, 0, 20}, {4, -3, -3, 4, 4, -3, -3, 4}, [](Terrain& terrain) {
        terrain.rockSlope = 90;
        terrain.water = true;
        terrain.waterColor = {1, 0, 0, 1};
    });
    RgbImage image = DrawFrame();
    Rgb middle = image.At(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(middle.r > 150 && middle.g < 40 && middle.b < 40) << testing::PrintToString(middle);
    for (int x : {kWidth / 2 - 120, kWidth / 2 + 120}) {  // 23 m either side
        Rgb bank = image.At(x, kHeight / 2);
        EXPECT_GT(bank.g, bank.r) << "ground, not water, at x " << x << ": "
                                  << testing::PrintToString(bank);
    }
}

// Standing in a 320 m square of 8 x 8-cell patches, looking across the far half, one way and
// then the other (the rows then go nearest first, the other way round): the patches behind are
// not drawn, those in view in a row are drawn together.
TEST_F(TerrainDrawingTest, OnlyThePatchesInViewAreDrawn) {
    Camera* camera = AddCamera(CameraClearFlags::SolidColor, kBlue);
    Terrain* terrain = AddGround(33, 33, {320, 0, 320}, std::vector<float>(33 * 33, 0.0f));
    ASSERT_EQ(terrain->GetComponent<MeshRenderer>()->sharedMesh->pieces().size(), 16u);
    const int allVertices = 32 * 32 * 6;

    struct View {
        Vector3 position, angles;
    };
    for (const View& view : {View{{40, 10, 200}, {20, 0, 0}}, View{{280, 10, 120}, {20, 180, 0}}}) {
        camera->transform().SetPosition(view.position);
        camera->transform().SetEulerAngles(view.angles);
        RgbImage image = DrawFrame();
        Rgb ground = Centre(image);
        EXPECT_TRUE(ground.r > ground.b + 40) << "sand ahead: " << testing::PrintToString(ground);
        const RenderStats& drawn = renderer.lastFrame();
        EXPECT_GT(drawn.meshVertices, 0);
        EXPECT_LE(drawn.meshVertices, allVertices / 2) << "the two rows behind are left out";
        EXPECT_LE(drawn.drawCalls, 2) << "a call for each row in view at most";
        EXPECT_EQ(drawn.shapes, 1);
    }
}

// A terrain's rows go from its first piece to its last; they are drawn from the end nearer the
// camera's gaze, however the terrain is turned.
TEST(MeshPieceOrder, TheEndTheCameraLooksAwayFromGoesFirst) {
    std::vector<MeshPiece> pieces{
        {0, 6, {0, 0, 0}, 1}, {6, 6, {0, 0, 50}, 1}, {12, 6, {0, 0, 100}, 1}};
    glm::mat4 turned = glm::mat4_cast(Euler(0, 180, 0));
    struct Case {
        glm::mat4 model;
        Vector3 forward;
        bool lastFirst;
    };
    for (const Case& c :
         {Case{glm::mat4(1), {0, 0, 1}, false}, Case{glm::mat4(1), {0, 0, -1}, true},
          Case{glm::mat4(1), {0.6f, -0.8f, 0}, false},  // across: either does
          Case{turned, {0, 0, 1}, true}, Case{turned, {0, -0.5f, -0.8f}, false}})
        EXPECT_EQ(gl::LastPieceFirst(pieces, c.model, c.forward), c.lastFirst)
            << testing::PrintToString(c.forward);
    EXPECT_FALSE(gl::LastPieceFirst({pieces[0]}, glm::mat4(1), {0, 0, -1})) << "one piece";
}

TEST_F(TerrainTest, HeightsOfTheWrongLengthAreAnErrorAndLeaveTheGroundFlat) {
    Terrain* terrain = AddTerrain(3, 3, {10, 0, 10}, {1, 2, 3});
    EXPECT_TRUE(log.Contains("heights has 3 values where samplesX x samplesZ is 9"));
    float height = -1;
    ASSERT_TRUE(terrain->SampleHeight({5, 0, 5}, height));
    EXPECT_EQ(height, 0);
}

TEST_F(TerrainTest, AGridThatCannotBeDrawnIsAnErrorAndDrawsNothing) {
    Terrain* terrain = AddTerrain(1, 5, {10, 0, 10}, {});
    EXPECT_TRUE(log.Contains("needs 2 to"));
    auto* renderer = terrain->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->sharedMesh);
    EXPECT_EQ(renderer->sharedMesh->triangleCount(), 0u);
}

TEST_F(TerrainTest, GeneratedHillsRepeatForASeedAndStayWithinTheirHeight) {
    auto hills = [this](int seed) {
        GameObject* object = Create("Hills");
        object->SetActive(false);
        auto* terrain = object->AddComponent<Terrain>();
        terrain->seed = seed;
        terrain->hillHeight = 15;
        object->SetActive(true);
        return terrain->heights;
    };
    std::vector<float> a = hills(4), b = hills(4), c = hills(5);
    ASSERT_EQ(a.size(), 33u * 33u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    auto [low, high] = std::minmax_element(a.begin(), a.end());
    EXPECT_GE(*low, 0);
    EXPECT_LE(*high, 15);
    EXPECT_GT(*high - *low, 3) << "hills, not a plain";
}

// Points with no place (a body flung to NaN) and hills far finer than the ground (lattice cells
// past what an int holds) are answered without a float reaching an integer it overflows.
TEST_F(TerrainTest, PointsWithNoPlaceAreOffTheGround) {
    Terrain* terrain = AddTerrain(3, 3, {10, 0, 10}, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    float nan = std::numeric_limits<float>::quiet_NaN(),
          inf = std::numeric_limits<float>::infinity();
    float height = 0;
    for (Vector3 point :
         {Vector3{nan, 0, 5}, Vector3{5, 0, nan}, Vector3{inf, 0, 5}, Vector3{5, nan, -inf}})
        EXPECT_FALSE(terrain->SampleHeight(point, height)) << point.x << " " << point.z;
    ASSERT_TRUE(terrain->SampleHeight({10, 0, 10}, height));
    EXPECT_FLOAT_EQ(height, 8);
}

TEST_F(TerrainTest, HillsFinerThanTheGroundStayWithinTheirHeight) {
    GameObject* object = Create("Hills");
    object->SetActive(false);
    auto* terrain = object->AddComponent<Terrain>();
    terrain->size = {1e6f, 0, 1e6f};
    terrain->hillSize = 1e-3f;
    terrain->hillHeight = 10;
    object->SetActive(true);
    ASSERT_EQ(terrain->heights.size(), 33u * 33u);
    for (float height : terrain->heights) {
        EXPECT_GE(height, 0);
        EXPECT_LE(height, 10);
    }
}

// Seen from straight above: the near half of the view is low sand, the far half high snow.
TEST_F(TerrainDrawingTest, ShowsItsBandsFromAbove) {
    LookDownFrom({10, 60, 10});
    // z rows at 0, 6.7, 13.3 and 20 m; the step between stays in its band.
    AddGround(2, 4, {20, 0, 20}, {0, 0, 0, 0, 20, 20, 20, 20},
              [](Terrain& terrain) { terrain.rockSlope = 90; });
    RgbImage image = DrawFrame();
    // Looking down with +Z up the screen: low z (sand) at the bottom, high z (snow) at the top.
    Rgb sand = image.At(kWidth / 2, kHeight / 2 + 30);
    Rgb snow = image.At(kWidth / 2, kHeight / 2 - 40);
    EXPECT_TRUE(sand.r > sand.b + 40 && sand.g > sand.b + 30) << testing::PrintToString(sand);
    EXPECT_TRUE(snow.r > 200 && snow.g > 200 && snow.b > 200) << testing::PrintToString(snow);
    EXPECT_EQ(renderer.lastFrame().drawCalls, 1) << "one mesh, one draw";
}

}  // namespace
