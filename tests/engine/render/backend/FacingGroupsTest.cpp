// A large mesh drawn by the groups of its faces that look one way: only the groups the camera
// may see the front of are drawn, and the picture is the one every face drawn would give.

#include "tests/engine/render/RenderFixture.h"

#include "engine/core/Transform.h"
#include "engine/render/art/Mesh.h"
#include "engine/render/backend/GlMeshPass.h"

#include <algorithm>
#include <cstring>

using namespace engine;
using namespace render_testing;

namespace {

// Rows of boxes of several colours with gaps between them, like the goods on a shelf, and a few
// round parts: 40 boxes, 480 triangles.
std::vector<MeshVertex> ShelfOfBoxes(bool withRoundParts) {
    const Color colours[] = {kRed, kGreen, Color{0.9f, 0.7f, 0.2f, 1}, Color{0.3f, 0.3f, 0.9f, 1}};
    MeshBuilder builder;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 10; ++column)
            builder.AddShape(MeshShape::Box, {-1.8f + 0.4f * column, -0.9f + 0.6f * row, 0},
                             {0, 0, 0}, {0.3f, 0.4f, 0.5f}, colours[(row + column) % 4]);
    if (withRoundParts)
        builder.UseDetail(MeshDetail::Coarse)
            .AddShape(MeshShape::Sphere, {0, 1.6f, 0}, {0, 0, 0}, {0.6f, 0.6f, 0.6f}, kRed);
    return builder.Build()->vertices();
}

bool SameVertex(const MeshVertex& a, const MeshVertex& b) {
    return std::memcmp(&a, &b, sizeof(MeshVertex)) == 0;
}

TEST(GroupByFacingTest, GroupsFacesByTheirOutwardNormalAndKeepsEveryTriangle) {
    std::vector<MeshVertex> triangles = ShelfOfBoxes(true);
    gl::FacingOrder order = gl::GroupByFacing(triangles);
    ASSERT_EQ(order.groups.size(), 6u) << "a box faces six ways; the sphere's faces stay ungrouped";
    ASSERT_EQ(order.triangles.size(), triangles.size());
    int next = 0;
    for (const gl::FacingGroup& group : order.groups) {
        EXPECT_EQ(group.first, next) << "groups follow each other from the first vertex";
        EXPECT_EQ(group.count, 40 * 2 * 3) << "two triangles of each box";
        next += group.count;
        for (int i = group.first; i < group.first + group.count; ++i) {
            const MeshVertex& vertex = order.triangles[i];
            EXPECT_NEAR(glm::distance(vertex.normal, group.normal), 0.0f, 1e-6f)
                << "outward, as the face is lit";
            EXPECT_GE(glm::dot(group.normal, vertex.position), group.nearestPlane - 1e-6f);
        }
    }
    // The same triangles, each whole and in its own order within its group and in the rest.
    for (size_t t = 0; t < triangles.size(); t += 3) {
        bool found = false;
        for (size_t u = 0; u < order.triangles.size() && !found; u += 3)
            found = SameVertex(triangles[t], order.triangles[u]) &&
                    SameVertex(triangles[t + 1], order.triangles[u + 1]) &&
                    SameVertex(triangles[t + 2], order.triangles[u + 2]);
        ASSERT_TRUE(found) << "triangle " << t / 3;
    }
    const int rest = static_cast<int>(order.triangles.size()) - next;
    EXPECT_EQ(rest, static_cast<int>(triangles.size()) - 6 * 240) << "the sphere, after the groups";
}

TEST(GroupByFacingTest, ASmallMeshKeepsItsOrderAndHasNoGroups) {
    MeshBuilder builder;
    for (int i = 0; i < 4; ++i)
        builder.AddShape(MeshShape::Box, {i * 1.0f, 0, 0}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, kRed);
    std::vector<MeshVertex> triangles = builder.Build()->vertices();
    gl::FacingOrder order = gl::GroupByFacing(triangles);
    EXPECT_TRUE(order.groups.empty());
    ASSERT_EQ(order.triangles.size(), triangles.size());
    EXPECT_TRUE(
        std::equal(triangles.begin(), triangles.end(), order.triangles.begin(), SameVertex));
    EXPECT_TRUE(gl::GroupByFacing({}).triangles.empty());
}

TEST(GroupByFacingTest, AGroupShowsUnlessTheCameraIsClearlyBehindAllItsPlanes) {
    gl::FacingGroup group;  // faces looking up, the lowest at height 1
    group.normal = {0, 1, 0};
    group.nearestPlane = 1;
    group.centre = {0, 1.5f, 0};
    group.radius = 1;
    struct Case {
        Vector3 camera;
        bool shows;
        const char* what;
    } cases[] = {
        {{0, 5, 0}, true, "above"},
        {{3, 1.5f, 0}, true, "beside the highest faces, level with them"},
        {{0, 0, 0}, false, "a metre below the lowest"},
        {{30, 0.9f, 0}, true, "nearly level, far off: left to the renderer"},
        {{0, 0.999f, 0}, true, "a millimetre below"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gl::MaySeeFront(group, c.camera), c.shows) << c.what;
}

// The same shelf drawn as a mesh in one piece (grouped by facing) and in two pieces (which keep
// their order and are drawn whole): from every side, above, below and turned, the pictures match.
class FacingDrawingTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        renderer.settings().fog = false;
        camera = AddCamera();
        std::vector<MeshVertex> triangles = ShelfOfBoxes(true);
        grouped = std::make_shared<Mesh>(triangles);
        inPieces = std::make_shared<Mesh>(triangles, std::vector<int>{720});
        shelf = AddShape(MeshShape::Box);
        shelf->sharedMesh = grouped;
    }

    RgbImage DrawWith(const std::shared_ptr<const Mesh>& mesh) {
        shelf->sharedMesh = mesh;
        return DrawFrame();
    }

    Camera* camera = nullptr;
    MeshRenderer* shelf = nullptr;
    std::shared_ptr<const Mesh> grouped, inPieces;
};

TEST_F(FacingDrawingTest, DrawsWhatEveryFaceDrawnWouldFromAnySide) {
    struct View {
        Vector3 position, euler;
        const char* what;
    } views[] = {
        {{0, 0, -6}, {0, 0, 0}, "in front"},
        {{0, 0, 6}, {0, 180, 0}, "behind"},
        {{-5, 0.5f, -3}, {0, 60, 0}, "from the left"},
        {{5, -0.5f, -3}, {0, -60, 0}, "from the right"},
        {{0, 6, -2}, {70, 0, 0}, "from above"},
        {{0, -6, -2}, {-70, 0, 0}, "from below"},
        {{0, 0, -1}, {0, 0, 0}, "close, between the rows' planes"},
        {{-1.6f, 0, -3}, {0, 0, 0}, "level with one column's sides"},
    };
    for (const View& view : views) {
        camera->transform().SetPosition(view.position);
        camera->transform().SetEulerAngles(view.euler);
        RgbImage whole = DrawWith(inPieces);
        RgbImage byFacing = DrawWith(grouped);
        EXPECT_EQ(byFacing.rgb, whole.rgb) << view.what;
        EXPECT_LT(renderer.lastFrame().meshVertices, static_cast<int>(grouped->vertexCount()))
            << view.what << ": the faces turned away are not sent";
    }
}

TEST_F(FacingDrawingTest, AMovedOrTurnedMeshShowsTheFacesNowTowardTheCamera) {
    camera->transform().SetPosition({0, 0, -6});
    RgbImage before = DrawWith(grouped);
    // Turned half round, the faces that looked away now face the camera; moved up and tipped, the
    // bottoms show.
    for (Vector3 euler : {Vector3{0, 180, 0}, Vector3{40, 0, 0}, Vector3{-40, 30, 0}}) {
        shelf->transform().SetEulerAngles(euler);
        shelf->transform().SetPosition({0, 1, 0});
        RgbImage whole = DrawWith(inPieces);
        EXPECT_EQ(DrawWith(grouped).rgb, whole.rgb) << euler.x << " " << euler.y;
    }
    // Mirrored: the winding turns over, the faces still outward.
    shelf->transform().SetEulerAngles({0, 0, 0});
    shelf->transform().SetLocalScale({-1, 1, 1});
    RgbImage whole = DrawWith(inPieces);
    EXPECT_EQ(DrawWith(grouped).rgb, whole.rgb) << "mirrored";
    EXPECT_NE(whole.rgb, before.rgb) << "the scene did change";
}

TEST_F(FacingDrawingTest, CopiesFacingDifferentWaysEachShowTheirOwnFront) {
    // Two copies of the mesh back to back share a draw where they can; each shows its front.
    camera->transform().SetPosition({0, 0, -12});
    shelf->transform().SetPosition({-2.2f, 0, 0});
    MeshRenderer* turned = AddShape(MeshShape::Box, {2.2f, 0, 0});
    turned->transform().SetEulerAngles({0, 150, 0});
    turned->sharedMesh = inPieces;
    RgbImage whole = DrawWith(inPieces);
    turned->sharedMesh = grouped;
    EXPECT_EQ(DrawWith(grouped).rgb, whole.rgb);
}

}  // namespace
