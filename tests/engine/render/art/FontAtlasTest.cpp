// The game's fonts: which face draws each character, glyph images in the atlas, and the atlas
// starting over when it is full.

#include "engine/render/art/FontAtlas.h"

#include "engine/render/art/Font.h"

#include "tests/support/EngineTest.h"

#include <algorithm>

using namespace engine;

namespace {

class FontAtlasTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        std::string error;
        if (!atlas.AddSystemFonts(error)) GTEST_SKIP() << error;
    }

    // Takes what the atlas hands over for the texture.
    void TakeUploads() {
        for (GlyphUpload& upload : atlas.TakeUploads())
            uploads.push_back(std::move(upload));
    }
    // Texels of the glyph's image well inked, from the upload that holds it, which must also
    // hold an empty border all round it.
    int Ink(const AtlasGlyph& image) {
        TakeUploads();
        auto holds = [&](const GlyphUpload& upload) {
            return upload.x == image.x - 1 && upload.y == image.y - 1 &&
                   upload.width == image.width + 2 && upload.height == image.height + 2;
        };
        auto found = std::find_if(uploads.rbegin(), uploads.rend(), holds);
        if (found == uploads.rend()) return -1;
        int ink = 0, border = 0;
        for (int y = 0; y < found->height; ++y)
            for (int x = 0; x < found->width; ++x) {
                uint8_t texel = found->coverage[static_cast<size_t>(y) * found->width + x];
                bool edge = x == 0 || y == 0 || x == found->width - 1 || y == found->height - 1;
                (edge ? border : ink) += edge ? texel : texel > 128;
            }
        return border == 0 ? ink : -1;
    }

    FontAtlas atlas;
    std::vector<GlyphUpload> uploads;
};

struct FaceCase {
    const char* name;
    char32_t character;
    const char* faceName;
};

class CharacterFaceTest : public FontAtlasTest, public testing::WithParamInterface<FaceCase> {};

// Latin and Turkish come from DejaVu Sans, Japanese from the fallback, glyph by glyph.
TEST_P(CharacterFaceTest, ComesFromTheFirstFaceThatHasIt) {
    FaceGlyph glyph = atlas.Resolve(atlas.FamilyIndex(""), GetParam().character);
    ASSERT_GE(glyph.face, 0);
    ASSERT_NE(glyph.glyph, 0);
    EXPECT_EQ(atlas.face(glyph.face).name(), GetParam().faceName);
    EXPECT_GT(glyph.advance, 0.2f);
    EXPECT_LT(glyph.advance, 1.2f);
}

INSTANTIATE_TEST_SUITE_P(Characters, CharacterFaceTest,
                         testing::Values(FaceCase{"LatinS", U'S', "DejaVuSans"},
                                         FaceCase{"Digit", U'7', "DejaVuSans"},
                                         FaceCase{"TurkishDotlessI", U'ı', "DejaVuSans"},
                                         FaceCase{"TurkishGBreve", U'ğ', "DejaVuSans"},
                                         FaceCase{"Hiragana", U'あ', "DroidSansFallbackFull"},
                                         FaceCase{"Kanji", U'燃', "DroidSansFallbackFull"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(FontAtlasTest, BoldIsAFamilyOfItsOwnWithTheSameFallback) {
    int bold = atlas.FamilyIndex("Bold");
    EXPECT_NE(bold, atlas.FamilyIndex(""));
    EXPECT_EQ(atlas.face(atlas.Resolve(bold, U'A').face).name(), "DejaVuSans-Bold");
    EXPECT_NE(atlas.Resolve(bold, U'燃').glyph, 0);
}

TEST_F(FontAtlasTest, AnUnknownFamilyIsTheDefaultAndIsReportedOnce) {
    EXPECT_EQ(atlas.FamilyIndex("Comic"), atlas.FamilyIndex(""));
    EXPECT_EQ(atlas.FamilyIndex("Comic"), atlas.FamilyIndex(""));
    EXPECT_EQ(log.Count("The font \"Comic\" is not known"), 1);
}

// A character no face has is drawn as the first face's missing-glyph box, not skipped.
TEST_F(FontAtlasTest, ACharacterNoFaceHasIsTheMissingBox) {
    FaceGlyph glyph = atlas.Resolve(0, U'\U0001F6E9');  // a small aeroplane pictograph
    EXPECT_EQ(glyph.glyph, 0);
    EXPECT_EQ(atlas.face(glyph.face).name(), "DejaVuSans");
    const AtlasGlyph* image = atlas.Image(glyph, 24);
    ASSERT_NE(image, nullptr);
    EXPECT_GT(Ink(*image), 10);
}

TEST_F(FontAtlasTest, AGlyphIsRasterisedOnceAndHandedOverOnce) {
    FaceGlyph w = atlas.Resolve(0, U'W');
    const AtlasGlyph* image = atlas.Image(w, 32);
    ASSERT_NE(image, nullptr);
    EXPECT_GT(image->width, 20);
    EXPECT_GT(image->height, 20);
    EXPECT_LT(image->offsetY, 0);  // drawn above the baseline
    EXPECT_GT(Ink(*image), 100);
    EXPECT_EQ(uploads.size(), 1u);
    EXPECT_EQ(atlas.Image(w, 32), image);
    EXPECT_TRUE(atlas.TakeUploads().empty()) << "already in the texture";
    // A space has an advance and no image.
    const AtlasGlyph* space = atlas.Image(atlas.Resolve(0, U' '), 32);
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->width, 0);
    EXPECT_TRUE(atlas.TakeUploads().empty()) << "nothing to draw";
}

// When glyphs no longer fit, the rest of the frame goes without them, and the next frame
// starts from an empty atlas.
TEST_F(FontAtlasTest, AFullAtlasStartsOverAtTheNextFrame) {
    int drawn = 0;
    bool ranOut = false;
    for (char32_t c = U'一'; c < U'一' + 400 && !ranOut; ++c) {
        if (atlas.Image(atlas.Resolve(0, c), FontAtlas::kMaxRasterPixels))
            ++drawn;
        else
            ranOut = true;
    }
    ASSERT_TRUE(ranOut);
    EXPECT_GT(drawn, 40);
    EXPECT_EQ(atlas.Image(atlas.Resolve(0, U'A'), 20), nullptr);
    EXPECT_EQ(atlas.resets(), 0);

    atlas.BeginFrame();
    EXPECT_EQ(atlas.resets(), 1);
    const AtlasGlyph* image = atlas.Image(atlas.Resolve(0, U'A'), 20);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->x, 1) << "placed from the empty atlas's first corner";
    EXPECT_EQ(image->y, 1);
    EXPECT_GT(Ink(*image), 20);
    EXPECT_EQ(uploads.size(), 1u)
        << "what was placed before the atlas was emptied is not handed over";
}

// A face is read where the file lies; a file that is missing, empty or not a font is refused
// with its name, never read past its end.
TEST_F(FontAtlasTest, AFileThatIsNoFontIsRefusedByName) {
    struct Case {
        const char* file;
        const char* contents;  // null: the file is not there
        const char* expected;
    };
    for (const Case& test :
         {Case{"missing.ttf", nullptr, "Cannot open the font"},
          Case{"empty.ttf", "", "is not a TrueType font"},
          Case{"notes.ttf", "not a font at all, just words", "is not a TrueType font"}}) {
        std::filesystem::path file = TempDir() / test.file;
        if (test.contents) file = WriteFile(test.file, test.contents);
        std::string error;
        EXPECT_EQ(Font::Load(file, error), nullptr) << test.file;
        EXPECT_NE(error.find(test.expected), std::string::npos) << error;
        EXPECT_NE(error.find(test.file), std::string::npos) << error;
    }
}

}  // namespace
