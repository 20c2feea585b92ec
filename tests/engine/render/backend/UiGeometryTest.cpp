// The triangles images become: fills, nine slices, rotation, and runs of one texture.

#include "engine/render/backend/UiGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A sprite covering the whole atlas, so that atlas and rectangle fractions are the same.
SpriteFrame WholeSprite(Vector4 border = Vector4(0)) {
    SpriteFrame frame;
    frame.name = "test";
    frame.size = {64, 64};
    frame.border = border;
    return frame;
}

UiDrawItem FilledItem(Image::FillMethod method, float amount, int origin = 0,
                      bool clockwise = true) {
    UiDrawItem item;
    item.rect = {100, 100, 200, 200};
    item.color = {1, 1, 1, 1};
    item.filled = true;
    item.fillMethod = method;
    item.fillAmount = amount;
    item.fillOrigin = origin;
    item.fillClockwise = clockwise;
    return item;
}

float Area(const UiGeometry& geometry) {
    float area = 0;
    const auto& v = geometry.vertices();
    for (size_t i = 0; i + 2 < v.size(); i += 3)
        area += std::abs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) -
                         (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) *
                0.5f;
    return area;
}

// Where the filled part's weight lies, relative to the rectangle's centre.
Vector2 Centroid(const UiGeometry& geometry) {
    Vector2 sum{0, 0};
    float total = 0;
    const auto& v = geometry.vertices();
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        float area = std::abs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) -
                              (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) *
                     0.5f;
        sum += area * Vector2(v[i].x + v[i + 1].x + v[i + 2].x, v[i].y + v[i + 1].y + v[i + 2].y) /
               3.0f;
        total += area;
    }
    return sum / total - Vector2(200, 200);
}

struct FillCase {
    const char* name;
    Image::FillMethod method;
    float amount;
    int origin;
    bool clockwise;
    Vector2 towards;  // the side the filled part leans to
};

class FillTest : public testing::TestWithParam<FillCase> {};

// The filled part is `amount` of the rectangle and lies on the side the origin says.
TEST_P(FillTest, CoversItsShareOnItsSide) {
    const FillCase& c = GetParam();
    UiGeometry geometry;
    geometry.AddImage(FilledItem(c.method, c.amount, c.origin, c.clockwise), WholeSprite(), 1);
    EXPECT_NEAR(Area(geometry), c.amount * 200 * 200, 1);
    Vector2 centroid = Centroid(geometry);
    EXPECT_GT(glm::dot(centroid, c.towards), 10) << centroid.x << ", " << centroid.y;
    // The atlas coordinates follow the positions.
    for (const UiVertex& v : geometry.vertices()) {
        EXPECT_NEAR(v.u, (v.x - 100) / 200, 1e-4);
        EXPECT_NEAR(v.v, (v.y - 100) / 200, 1e-4);
    }
}

using Fill = Image::FillMethod;
INSTANTIATE_TEST_SUITE_P(
    Fills, FillTest,
    testing::Values(
        FillCase{"HalfFromTheLeft", Fill::Horizontal, 0.5f, 0, true, {-1, 0}},
        FillCase{"QuarterFromTheRight", Fill::Horizontal, 0.25f, 1, true, {1, 0}},
        FillCase{"HalfFromTheBottom", Fill::Vertical, 0.5f, 0, true, {0, -1}},
        FillCase{"ThirdFromTheTop", Fill::Vertical, 0.3f, 1, true, {0, 1}},
        // Clockwise from the bottom edge is towards the left.
        FillCase{"RadialQuarterFromTheBottom", Fill::Radial360, 0.25f, 0, true, {-1, -1}},
        FillCase{"RadialQuarterAnticlockwise", Fill::Radial360, 0.25f, 0, false, {1, -1}},
        FillCase{"RadialEighthFromTheTop", Fill::Radial360, 0.125f, 2, true, {1, 2.4f}},
        FillCase{"RadialHalfFromTheRight", Fill::Radial360, 0.5f, 1, true, {0, -1}},
        FillCase{"RadialThreeQuartersFromTheLeft", Fill::Radial360, 0.75f, 3, true, {1, 1}},
        FillCase{"RadialAlmostAll", Fill::Radial360, 0.875f, 0, true, {-1, 2.4f}}),
    [](const auto& info) { return info.param.name; });

TEST(UiGeometry, EmptyAndFullFills) {
    UiGeometry geometry;
    geometry.AddImage(FilledItem(Fill::Radial360, 0), WholeSprite(), 1);
    EXPECT_EQ(geometry.vertexCount(), 0u);
    geometry.AddImage(FilledItem(Fill::Radial360, 1), WholeSprite(), 1);
    EXPECT_EQ(geometry.vertexCount(), 6u);
    EXPECT_NEAR(Area(geometry), 200 * 200, 1e-3);
}

// The corners keep their size in screen pixels however the panel stretches; borders that do
// not fit shrink together.
TEST(UiGeometry, SlicedSpritesKeepTheirCorners) {
    UiGeometry geometry;
    UiDrawItem item;
    item.rect = {0, 0, 300, 100};
    item.color = {1, 1, 1, 1};
    geometry.AddImage(item, WholeSprite(Vector4(16)), 0.5f);  // 8 pixels of border
    ASSERT_EQ(geometry.vertexCount(), 9u * 6);
    const UiVertex& corner = geometry.vertices()[8];  // lower-left piece (after the middle one)
    EXPECT_FLOAT_EQ(corner.x, 8);
    EXPECT_FLOAT_EQ(corner.y, 8);
    EXPECT_FLOAT_EQ(corner.u, 0.25f);
    EXPECT_FLOAT_EQ(corner.v, 0.25f);

    geometry.Clear();
    item.rect = {0, 0, 10, 100};
    geometry.AddImage(item, WholeSprite(Vector4(16)), 0.5f);
    // No room is left for the middle piece, so the lower-left one comes first.
    EXPECT_FLOAT_EQ(geometry.vertices()[2].x, 5);
    EXPECT_FLOAT_EQ(geometry.vertices()[2].y, 8);
    EXPECT_NEAR(Area(geometry), 10 * 100, 1e-3);
}

TEST(UiGeometry, RotationTurnsAboutThePivotAnticlockwise) {
    UiGeometry geometry;
    SpriteFrame white = WholeSprite();
    geometry.AddRect({0, 0, 10, 10}, white, {1, 1, 1, 1});
    size_t needle = geometry.vertexCount();
    geometry.AddRect({100, 100, 2, 50}, white, {1, 1, 1, 1});  // pointing up from (101, 100)
    geometry.Rotate(needle, {101, 100}, 90);
    EXPECT_FLOAT_EQ(geometry.vertices()[0].x, 0);  // only what came after turned
    float lowestX = 1e9f;
    for (size_t i = needle; i < geometry.vertexCount(); ++i)
        lowestX = std::min(lowestX, geometry.vertices()[i].x);
    EXPECT_NEAR(lowestX, 51, 1e-3);  // now pointing left
}

struct ShrinkCase {
    const char* name;
    Rect rect;  // of a 64 x 64 texel sprite
    UiTexture read;
};

class SpriteShrinkTest : public testing::TestWithParam<ShrinkCase> {};

// Drawn at 1/sqrt(2) of its size or more, a sprite reads its first mipmap level through the
// mipmaps or without them alike, so it is read without.
TEST_P(SpriteShrinkTest, OnlySpritesShrunkPastTheFirstLevelReadTheMipmaps) {
    UiGeometry geometry;
    UiDrawItem item;
    item.rect = GetParam().rect;
    geometry.AddImage(item, WholeSprite(), 1);
    ASSERT_EQ(geometry.batches().size(), 1u);
    EXPECT_EQ(geometry.batches()[0].texture, GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SpriteShrinkTest,
    testing::Values(ShrinkCase{"Stretched", {0, 0, 200, 200}, UiTexture::Sprites},
                    ShrinkCase{"AtItsSize", {0, 0, 64, 64}, UiTexture::Sprites},
                    ShrinkCase{"JustAboveTheLevel", {0, 0, 46, 46}, UiTexture::Sprites},
                    ShrinkCase{"JustBelowTheLevel", {0, 0, 45, 45}, UiTexture::ShrunkSprites},
                    ShrinkCase{"AnIcon", {0, 0, 20, 20}, UiTexture::ShrunkSprites},
                    ShrinkCase{"ShrunkOneWayOnly", {0, 0, 300, 16}, UiTexture::ShrunkSprites}),
    [](const auto& info) { return std::string(info.param.name); });

// A panel's middle is stretched while its corners shrink with the borders: two runs, the
// middle's first, however many pieces each holds.
TEST(UiGeometry, ASlicedPanelReadsItsShrunkBordersThroughTheMipmaps) {
    UiGeometry geometry;
    UiDrawItem item;
    item.rect = {0, 0, 300, 100};
    geometry.AddImage(item, WholeSprite(Vector4(16)), 0.5f);
    ASSERT_EQ(geometry.batches().size(), 2u);
    EXPECT_EQ(geometry.batches()[0].texture, UiTexture::Sprites);
    EXPECT_EQ(geometry.batches()[0].vertexCount, 6);
    EXPECT_EQ(geometry.batches()[1].texture, UiTexture::ShrunkSprites);
    EXPECT_EQ(geometry.batches()[1].vertexCount, 8 * 6);

    geometry.Clear();
    geometry.AddImage(item, WholeSprite(Vector4(16)), 1.0f);  // borders at their size
    ASSERT_EQ(geometry.batches().size(), 1u);
    EXPECT_EQ(geometry.batches()[0].texture, UiTexture::Sprites);
}

// Opaque white needs no texel read: a large piece of it goes to a plain-colour run; a small one
// joins the run that is open, a run of sprites reading it as they always have.
struct SolidCase {
    const char* name;
    const char* before;  // "sprite", "text", "plain" or "" for nothing
    Rect rect;
    std::vector<UiTexture> runs;
};

class SolidRunTest : public testing::TestWithParam<SolidCase> {};

TEST_P(SolidRunTest, OpaqueWhiteIsReadOnlyWhenItIsSmall) {
    UiGeometry geometry;
    SpriteFrame white = WholeSprite();
    white.uniform = true;
    std::string before = GetParam().before;
    UiDrawItem sprite;
    sprite.rect = {0, 0, 64, 64};
    if (before == "sprite") geometry.AddImage(sprite, WholeSprite(), 1);
    if (before == "text") geometry.AddText({TextQuad{0, 0, 5, 5, 0, 0, 1, 1}}, {1, 1, 1, 1});
    if (before == "plain") geometry.AddRect({0, 0, 100, 100}, white, {1, 1, 1, 1});
    geometry.AddRect(GetParam().rect, white, {1, 0, 0, 1});
    std::vector<UiTexture> runs;
    for (const UiBatch& batch : geometry.batches())
        runs.push_back(batch.texture);
    EXPECT_EQ(runs, GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SolidRunTest,
    testing::Values(
        SolidCase{"LargeFirst", "", {0, 0, 100, 50}, {UiTexture::None}},
        SolidCase{
            "LargeAfterASprite", "sprite", {0, 0, 100, 50}, {UiTexture::Sprites, UiTexture::None}},
        SolidCase{"SmallAfterASprite", "sprite", {0, 0, 50, 50}, {UiTexture::Sprites}},
        SolidCase{
            "SmallAfterText", "text", {0, 0, 50, 50}, {UiTexture::Glyphs, UiTexture::Sprites}},
        SolidCase{"SmallAfterPlain", "plain", {0, 0, 10, 10}, {UiTexture::None}}),
    [](const auto& info) { return std::string(info.param.name); });

// A panel whose middle is opaque white draws that middle as plain colour, first, and its
// borders from the texture after it.
TEST(UiGeometry, APanelsWhiteMiddleIsPlainColour) {
    UiGeometry geometry;
    SpriteFrame panel = WholeSprite(Vector4(16));
    panel.whiteMiddle = true;
    UiDrawItem item;
    item.rect = {0, 0, 300, 100};
    geometry.AddImage(item, panel, 1.0f);
    ASSERT_EQ(geometry.batches().size(), 2u);
    EXPECT_EQ(geometry.batches()[0].texture, UiTexture::None);
    EXPECT_EQ(geometry.batches()[0].vertexCount, 6);
    EXPECT_EQ(geometry.batches()[1].texture, UiTexture::Sprites);
    EXPECT_EQ(geometry.batches()[1].vertexCount, 8 * 6);
}

// In a narrow panel the middle column is shrunk across while the corners and the long edges are
// not: the pieces read alike make one run each, not one for every change of kind around it.
TEST(UiGeometry, APanelsPiecesAreGroupedByHowTheyAreRead) {
    UiGeometry geometry;
    UiDrawItem item;
    item.rect = {0, 0, 40, 200};
    geometry.AddImage(item, WholeSprite(Vector4(16)), 0.75f);
    std::vector<UiTexture> runs;
    for (const UiBatch& batch : geometry.batches())
        runs.push_back(batch.texture);
    EXPECT_EQ(runs, (std::vector<UiTexture>{UiTexture::ShrunkSprites, UiTexture::Sprites}));
    EXPECT_EQ(geometry.vertexCount(), 9u * 6);
}

// A large round sprite: its core white in plain colour, or clear and left out, and the four
// bands about it from the texture, which together cover the rectangle once; a small one, or
// one shrunk so far that it reads the mipmaps, is one quad.
TEST(UiGeometry, ALargeRoundSpritesCoreIsPlainOrLeftOut) {
    struct Case {
        const char* name;
        bool clearCore;
        Rect rect;
        std::vector<UiTexture> runs;
        float area;
    };
    const Case cases[] = {
        {"WhiteCore", false, {0, 0, 200, 200}, {UiTexture::None, UiTexture::Sprites}, 200 * 200},
        {"ClearCore", true, {0, 0, 200, 200}, {UiTexture::Sprites}, 200 * 200 - 100 * 100},
        {"Small", false, {0, 0, 100, 100}, {UiTexture::Sprites}, 100 * 100},
        {"Shrunk", false, {0, 0, 200, 30}, {UiTexture::ShrunkSprites}, 200 * 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteFrame disc = WholeSprite();
        disc.core = {0.25f, 0.25f, 0.75f, 0.75f};
        disc.clearCore = c.clearCore;
        UiGeometry geometry;
        UiDrawItem item;
        item.rect = c.rect;
        geometry.AddImage(item, disc, 1);
        std::vector<UiTexture> runs;
        for (const UiBatch& batch : geometry.batches())
            runs.push_back(batch.texture);
        EXPECT_EQ(runs, c.runs);
        EXPECT_FLOAT_EQ(Area(geometry), c.area);
    }
}

TEST(UiGeometry, ConsecutiveDrawsOfOneTextureShareARun) {
    UiGeometry geometry;
    SpriteFrame white = WholeSprite();
    std::vector<TextQuad> glyphs(3, TextQuad{0, 0, 5, 5, 0, 0, 1, 1});
    geometry.AddRect({0, 0, 10, 10}, white, {1, 0, 0, 1});
    geometry.AddRect({20, 0, 10, 10}, white, {0, 1, 0, 1});
    geometry.AddText(glyphs, {1, 1, 1, 1});
    geometry.AddText({}, {1, 1, 1, 1});
    geometry.AddText(glyphs, {1, 1, 1, 1});
    geometry.AddRect({40, 0, 10, 10}, white, {0, 0, 1, 0.5f});
    ASSERT_EQ(geometry.batches().size(), 3u);
    EXPECT_EQ(geometry.batches()[0].vertexCount, 12);
    EXPECT_EQ(geometry.batches()[1].texture, UiTexture::Glyphs);
    EXPECT_EQ(geometry.batches()[1].vertexCount, 36);
    EXPECT_EQ(geometry.batches()[2].firstVertex, 48);
    EXPECT_EQ(geometry.vertices().back().a, 128);
}

}  // namespace
