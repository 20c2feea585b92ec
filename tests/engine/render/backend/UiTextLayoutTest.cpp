// Text placed in its rectangle: lines, wrapping, alignment, shrinking to fit and clipping.

#include "engine/render/backend/UiTextLayout.h"

#include "tests/support/EngineTest.h"

#include <algorithm>

using namespace engine;

namespace {

class UiTextLayoutTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        std::string error;
        if (!atlas.AddSystemFonts(error)) GTEST_SKIP() << error;
    }

    const UiTextLayout& Lay(std::string_view text, Rect rect, float pixels = 20,
                            Text::Alignment alignment = Text::Alignment::UpperLeft) {
        layout.Layout(atlas, {text, rect, pixels, alignment, ""});
        return layout;
    }

    // The box around every glyph.
    static Rect Ink(const UiTextLayout& laid) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const TextQuad& q : laid.quads()) {
            x0 = std::min(x0, q.x0), y0 = std::min(y0, q.y0);
            x1 = std::max(x1, q.x1), y1 = std::max(y1, q.y1);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    FontAtlas atlas;
    UiTextLayout layout;
};

TEST_F(UiTextLayoutTest, OneLineSitsAtTheTopLeftOfItsRectangle) {
    const Rect rect{10, 10, 300, 100};
    const UiTextLayout& laid = Lay("SCORE: 100", rect);
    EXPECT_EQ(laid.lineCount(), 1);
    EXPECT_EQ(laid.quads().size(), 9u);  // the space has no glyph
    EXPECT_EQ(laid.pixelsPerEm(), 20);
    EXPECT_FALSE(laid.clipped());
    Rect ink = Ink(laid);
    EXPECT_NEAR(ink.x, 11, 2);
    EXPECT_NEAR(ink.y + ink.height, 110 - 4, 3);  // cap height under the ascent
    EXPECT_GT(ink.width, 100);
    EXPECT_LT(ink.width, 140);
}

TEST_F(UiTextLayoutTest, ALeftAlignedRectangleStartingInsideAPixelKeepsItsFirstLetterWhole) {
    // A layout scaled to the screen puts rectangles at fractions of a pixel.
    for (float x : {10.3f, 10.5f, 10.7f}) {
        const Rect rect{x, 10, 200, 40};
        const UiTextLayout& laid = Lay("Tilt", rect, 19, Text::Alignment::MiddleLeft);
        EXPECT_FALSE(laid.clipped()) << x;
        EXPECT_GE(Ink(laid).x, x) << x;
    }
}

struct AlignmentCase {
    Text::Alignment alignment;
    float expectedCentreX;  // of the ink, in a 400 x 200 rectangle at the origin
    float expectedCentreY;
};

// Each alignment puts the block at its corner, edge or the middle.
TEST_F(UiTextLayoutTest, AlignmentPlacesTheBlock) {
    const AlignmentCase cases[] = {
        {Text::Alignment::UpperLeft, 20, 190},     {Text::Alignment::UpperCenter, 200, 190},
        {Text::Alignment::UpperRight, 380, 190},   {Text::Alignment::MiddleLeft, 20, 100},
        {Text::Alignment::MiddleCenter, 200, 100}, {Text::Alignment::MiddleRight, 380, 100},
        {Text::Alignment::LowerLeft, 20, 10},      {Text::Alignment::LowerCenter, 200, 10},
        {Text::Alignment::LowerRight, 380, 10},
    };
    for (const AlignmentCase& c : cases) {
        Rect ink = Ink(Lay("HHH", {0, 0, 400, 200}, 20, c.alignment));
        SCOPED_TRACE(static_cast<int>(c.alignment));
        EXPECT_NEAR(ink.center().x, c.expectedCentreX, 6);
        EXPECT_NEAR(ink.center().y, c.expectedCentreY, 7);
    }
}

TEST_F(UiTextLayoutTest, LinesBreakAtNewlinesAndWrapAtSpaces) {
    EXPECT_EQ(Lay("FUEL\nLOW", {0, 0, 400, 200}).lineCount(), 2);
    EXPECT_EQ(Lay("FUEL\n", {0, 0, 400, 200}).lineCount(), 2);
    // At 20 px each word is about 65 px wide: two fit in 150 px, not three.
    const UiTextLayout& laid = Lay("WORD WORD WORD WORD", {0, 0, 150, 200});
    EXPECT_EQ(laid.lineCount(), 2);
    EXPECT_EQ(laid.pixelsPerEm(), 20);
    EXPECT_LE(Ink(laid).width, 150);
}

// Japanese has no spaces: it wraps between any two characters.
TEST_F(UiTextLayoutTest, JapaneseWrapsBetweenCharacters) {
    const UiTextLayout& laid = Lay("燃料がなくなりました", {0, 0, 100, 200});
    EXPECT_EQ(laid.quads().size(), 10u);
    EXPECT_EQ(laid.pixelsPerEm(), 20);
    EXPECT_EQ(laid.lineCount(), 2);  // five 20 px characters a line
    EXPECT_FALSE(laid.clipped());
}

// Too much text for the rectangle is drawn smaller, never below half its size; then it is
// wrapped inside words and cut at the edges, and no ink is ever outside.
TEST_F(UiTextLayoutTest, TextThatDoesNotFitShrinksThenClips) {
    const Rect rect{50, 50, 120, 30};
    const UiTextLayout& shrunk = Lay("LEVEL COMPLETE", rect, 20);
    EXPECT_LT(shrunk.pixelsPerEm(), 20);
    EXPECT_GE(shrunk.pixelsPerEm(), 10);
    EXPECT_FALSE(shrunk.clipped());

    const UiTextLayout& clipped = Lay("AAAAAAAAAAAAAAAAAAAA BBBBBBBBBBBBBBBBBBBB", rect, 20);
    EXPECT_EQ(clipped.pixelsPerEm(), 10);
    EXPECT_TRUE(clipped.clipped());
    ASSERT_FALSE(clipped.quads().empty());
    for (const TextQuad& q : clipped.quads()) {
        EXPECT_GE(q.x0, rect.x);
        EXPECT_LE(q.x1, rect.x + rect.width);
        EXPECT_GE(q.y0, rect.y);
        EXPECT_LE(q.y1, rect.y + rect.height);
    }
}

TEST_F(UiTextLayoutTest, NothingIsLaidOutWithoutRoom) {
    EXPECT_TRUE(Lay("SCORE", {0, 0, 0, 100}).quads().empty());
    EXPECT_TRUE(Lay("SCORE", {0, 0, 100, 100}, 0).quads().empty());
    EXPECT_TRUE(Lay("", {0, 0, 100, 100}).quads().empty());
}

// Bytes that are not UTF-8 are drawn as replacement characters, one each, and never read past
// the end.
TEST_F(UiTextLayoutTest, BrokenUtf8DrawsReplacementCharacters) {
    const std::string broken = std::string("A") + char(0xE3) + char(0x81) + "B" + char(0xFF);
    const UiTextLayout& laid = Lay(broken, {0, 0, 400, 100});
    EXPECT_EQ(laid.lineCount(), 1);
    EXPECT_EQ(laid.quads().size(), 5u);  // A, two replacements, B, one replacement
}

}  // namespace
