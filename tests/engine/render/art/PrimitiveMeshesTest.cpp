// The built-in shapes: their size, their facing and what a camera sees of them.

#include "engine/render/art/PrimitiveMeshes.h"
#include "tests/engine/render/RenderFixture.h"

#include <algorithm>

using namespace engine;
using namespace render_testing;

namespace {

// Checks the built-in shapes twice over: as vertex lists, then as a camera sees them. The table of
// shapes drives the first part, where each mesh is built at both details and handed to helpers
// that measure its bounds and test its normals against its winding. The flat shapes then get tests
// of which way they face. The last suite draws one shape per case and judges it by the centre
// pixel alone, so a face culled from that side shows up as the clear colour.
struct ShapeCase {
    const char* name;
    MeshShape shape;
    // A zero marks a flat axis, on which the corners must lie at 0 too. The capsule's {0.25, 0.5,
    // 0.25} is a box 0.5 wide and 1 tall.
    Vector3 extent;  // half the size of its bounding box
    bool convex;     // closed around the origin
};

const ShapeCase kShapes[] = {
    {"Box", MeshShape::Box, {0.5f, 0.5f, 0.5f}, true},
    {"Sphere", MeshShape::Sphere, {0.5f, 0.5f, 0.5f}, true},
    {"Cylinder", MeshShape::Cylinder, {0.5f, 0.5f, 0.5f}, true},
    {"Cone", MeshShape::Cone, {0.5f, 0.5f, 0.5f}, true},
    {"Capsule", MeshShape::Capsule, {0.25f, 0.5f, 0.25f}, true},
    {"Plane", MeshShape::Plane, {0.5f, 0, 0.5f}, false},
    {"Quad", MeshShape::Quad, {0.5f, 0.5f, 0}, false},
    {"Disc", MeshShape::Disc, {0.5f, 0, 0.5f}, false},
};

class ShapeTest : public testing::TestWithParam<ShapeCase> {};

// These return void because gtest's ASSERT macros need it. A failed ASSERT leaves only the helper,
// so the calling loop still goes on to the next detail.
void ExpectFillsUnitBounds(const std::vector<MeshVertex>& mesh, const Vector3& extent);
void ExpectFacesOutward(const std::vector<MeshVertex>& mesh, bool convex);

TEST_P(ShapeTest, FillsItsUnitBoundsAroundTheOrigin) {
    const ShapeCase& c = GetParam();
    for (MeshDetail detail : {MeshDetail::Full, MeshDetail::Coarse}) {
        SCOPED_TRACE(detail == MeshDetail::Full ? "full cut" : "coarse cut");
        ExpectFillsUnitBounds(BuildMeshShape(c.shape, detail), c.extent);
    }
}

TEST_P(ShapeTest, TheCoarseCutHasFewerTrianglesOnlyWhereTheShapeIsRound) {
    const ShapeCase& c = GetParam();
    // These count vertices, three to a triangle, so comparing them compares triangles as well. A
    // round shape must lose at least half of them.
    size_t full = BuildMeshShape(c.shape).size(),
           coarse = BuildMeshShape(c.shape, MeshDetail::Coarse).size();
    if (IsRoundShape(c.shape))
        EXPECT_LE(coarse * 2, full);
    else
        EXPECT_EQ(coarse, full);
}

void ExpectFillsUnitBounds(const std::vector<MeshVertex>& mesh, const Vector3& extent) {
    ASSERT_FALSE(mesh.empty());
    ASSERT_EQ(mesh.size() % 3, 0u);
    // The bounds start inside out, so the first vertex replaces both.
    Vector3 low{1e9f}, high{-1e9f};
    for (const MeshVertex& v : mesh) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    for (int axis = 0; axis < 3; ++axis) {
        // Round shapes reach their full width on some axes only between the facets' corners.
        EXPECT_NEAR(high[axis], extent[axis], 0.03f) << "axis " << axis;
        EXPECT_NEAR(low[axis], -extent[axis], 0.03f) << "axis " << axis;
        // The tolerance above lets facets fall short of the full width, but nothing may stick out:
        // with an extent of 0.5, a high of 0.48 passes and 0.501 fails here.
        EXPECT_LE(high[axis], extent[axis] + 1e-5f);
    }
}

// Every triangle's normal is its face's, of unit length, and agrees with its winding; on a
// closed shape it points away from the centre, so that culling keeps the outside.
TEST_P(ShapeTest, FacesPointOutward) {
    const ShapeCase& c = GetParam();
    for (MeshDetail detail : {MeshDetail::Full, MeshDetail::Coarse}) {
        SCOPED_TRACE(detail == MeshDetail::Full ? "full cut" : "coarse cut");
        ExpectFacesOutward(BuildMeshShape(c.shape, detail), c.convex);
    }
}

void ExpectFacesOutward(const std::vector<MeshVertex>& mesh, bool convex) {
    for (size_t i = 0; i < mesh.size(); i += 3) {
        const Vector3 a = mesh[i].position, b = mesh[i + 1].position, d = mesh[i + 2].position;
        Vector3 normal = mesh[i].normal;
        EXPECT_NEAR(glm::length(normal), 1.0f, 1e-4f) << "triangle " << i / 3;
        // Exact equality, since shading is flat: even a round shape's three corners carry the one
        // normal of their face.
        EXPECT_EQ(mesh[i + 1].normal, normal);
        EXPECT_EQ(mesh[i + 2].normal, normal);
        Vector3 wound = glm::cross(b - a, d - a);
        // The cross product's length is twice the triangle's area. Stopping here keeps normalize
        // below from dividing by zero.
        ASSERT_GT(glm::length(wound), 1e-8f) << "degenerate triangle " << i / 3;
        // A cosine of 0.999 allows about 2.5 degrees between the winding and the stored normal.
        EXPECT_GT(glm::dot(glm::normalize(wound), normal), 0.999f) << "triangle " << i / 3;
        if (convex) {
            // The sum is three times the triangle's centre, and only its sign matters. On the
            // box's top it gives 1.5 along an upward normal; on the plane, which passes through
            // the origin, it would give 0, hence the flag.
            EXPECT_GT(glm::dot(a + b + d, normal), 0.0f) << "triangle " << i / 3;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeTest, testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// Its two faces lie in one plane back to back: each corner of one has its twin in the other.
TEST(FlatShapeTest, DiscHasAFaceEachWay) {
    std::vector<MeshVertex> disc = BuildMeshShape(MeshShape::Disc);
    size_t up = 0, down = 0;
    for (const MeshVertex& v : disc) {
        EXPECT_EQ(v.position.y, 0);
        // Each match adds 1. Half up and half down leaves no vertex facing elsewhere.
        up += v.normal == Vec3::up;
        down += v.normal == -Vec3::up;
    }
    EXPECT_EQ(up, disc.size() / 2);
    EXPECT_EQ(down, disc.size() / 2);
}

TEST(FlatShapeTest, PlaneFacesUpAndQuadFacesTheFront) {
    for (const MeshVertex& v : BuildMeshShape(MeshShape::Plane))
        EXPECT_EQ(v.normal, Vec3::up);
    for (const MeshVertex& v : BuildMeshShape(MeshShape::Quad))
        EXPECT_EQ(v.normal, -Vec3::forward);
}

struct ViewCase {
    const char* name;
    MeshShape shape;
    Vector3 cameraPosition;
    Vector3 cameraEuler;
    bool visible;
};

// RenderTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class ShapeViewTest : public RenderTest, public testing::WithParamInterface<ViewCase> {};

TEST_P(ShapeViewTest, ShowsTheShapeFromItsFront) {
    const ViewCase& c = GetParam();
    AddCamera(CameraClearFlags::SolidColor, kBlue, c.cameraPosition, c.cameraEuler);
    AddShape(c.shape);
    Rgb centre = Centre(DrawFrame());
    // Light alters the shape's shade, so any reddish pixel counts, while the clear colour must
    // come back exactly.
    if (c.visible)
        EXPECT_TRUE(IsReddish(centre)) << testing::PrintToString(centre);
    else
        EXPECT_EQ(centre, kBluePixel);
}

// Each position goes with the rotation that turns the camera to the origin: kAbove with kLookDown,
// kBehind with kLookBack.
const Vector3 kFront{0, 0, -3}, kAbove{0, 3, 0}, kBelow{0, -3, 0}, kBehind{0, 0, 3};
const Vector3 kLookAhead{0, 0, 0}, kLookDown{90, 0, 0}, kLookUp{-90, 0, 0}, kLookBack{0, 180, 0};

// Plane and Quad vanish from behind, being one-sided, while the disc shows from both sides. The
// extra cylinder and cone views look straight at a flat end.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeViewTest,
    testing::Values(ViewCase{"Box", MeshShape::Box, kFront, kLookAhead, true},
                    ViewCase{"Sphere", MeshShape::Sphere, kFront, kLookAhead, true},
                    ViewCase{"Cylinder", MeshShape::Cylinder, kFront, kLookAhead, true},
                    ViewCase{"CylinderFromAbove", MeshShape::Cylinder, kAbove, kLookDown, true},
                    ViewCase{"Cone", MeshShape::Cone, kFront, kLookAhead, true},
                    ViewCase{"ConeFromBelow", MeshShape::Cone, kBelow, kLookUp, true},
                    ViewCase{"Capsule", MeshShape::Capsule, kFront, kLookAhead, true},
                    ViewCase{"PlaneFromAbove", MeshShape::Plane, kAbove, kLookDown, true},
                    ViewCase{"PlaneFromBelow", MeshShape::Plane, kBelow, kLookUp, false},
                    ViewCase{"QuadFromTheFront", MeshShape::Quad, kFront, kLookAhead, true},
                    ViewCase{"QuadFromBehind", MeshShape::Quad, kBehind, kLookBack, false},
                    ViewCase{"DiscFromAbove", MeshShape::Disc, kAbove, kLookDown, true},
                    ViewCase{"DiscFromBelow", MeshShape::Disc, kBelow, kLookUp, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
