#pragma once
// The glyphs the user interface draws text with, rasterised on first use into one texture
// image (one byte of coverage a texel). The atlas places the glyphs and hands each new one over
// for the texture; it keeps no image of its own. Faces are grouped in families: a character is
// taken from the family's first face that has it, so a Latin face can fall back to a Japanese one
// glyph by glyph. Sizes are pixels per em.
//
//     FontAtlas atlas;
//     int latin = atlas.AddFace(Font::Load(dejaVu, error));
//     int japanese = atlas.AddFace(Font::Load(droid, error));
//     atlas.AddFamily("", {latin, japanese});        // the first family is the default
//     FaceGlyph g = atlas.Resolve(atlas.FamilyIndex(""), U'あ');   // from the Japanese face
//     const AtlasGlyph* image = atlas.Image(g, 24);  // in the atlas from now on

#include "engine/render/art/Font.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// A character of a family, resolved to the face that draws it.
struct FaceGlyph {
    int face = -1;      // -1: the family has no face at all
    int glyph = 0;      // 0: no face has it (drawn as the first face's missing-glyph box)
    float advance = 0;  // in ems
};

// A glyph's image in the atlas.
struct AtlasGlyph {
    int x = 0, y = 0;              // texels
    int width = 0, height = 0;     // 0: no ink (a space)
    int offsetX = 0, offsetY = 0;  // of the image's top left from the pen, pixels, y down
};

// A glyph rasterised since the renderer last took them: the rectangle of the texture to write,
// the empty texels around the glyph included.
struct GlyphUpload {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<uint8_t> coverage;  // width × height, rows from the top
};

// A family's line, in ems: from its first face.
struct LineMetrics {
    float ascent = 0;   // above the baseline
    float descent = 0;  // below it, negative
    float lineGap = 0;
    float lineHeight() const { return ascent - descent + lineGap; }
};

class FontAtlas {
public:
    static constexpr int kSize = 1024;
    // Larger text is drawn from glyphs of this size, scaled up.
    static constexpr int kMaxRasterPixels = 128;

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The game's fonts from the system: DejaVu Sans ("" and "Bold") with Droid Sans Fallback
    // behind each for the Japanese it lacks. False, with the reason, when DejaVu Sans is not
    // there; a missing bold face or fallback is a log line (plain face, or boxes, instead).
    bool AddSystemFonts(std::string& error);

    // Returns the face's index.
    int AddFace(std::unique_ptr<Font> font);
    const Font& face(int index) const { return *faces_[index]; }
    // Faces tried per character, in order. The first family added is the default one.
    void AddFamily(const std::string& name, std::vector<int> faces);
    bool hasFamilies() const { return !families_.empty(); }
    // The family of that name; the default for "" and for a name not known (an error line,
    // once per name).
    int FamilyIndex(std::string_view name);

    FaceGlyph Resolve(int family, char32_t codepoint);
    // Between two glyphs of the same face, in ems; 0 across faces.
    float Kerning(const FaceGlyph& left, const FaceGlyph& right) const;
    LineMetrics Metrics(int family) const;

    // The glyph's image at `pixelsPerEm` (1..kMaxRasterPixels), rasterised on first use. Null
    // when the atlas has no room left this frame: it is emptied at the next BeginFrame.
    const AtlasGlyph* Image(const FaceGlyph& glyph, int pixelsPerEm);
    // Call before laying out a frame's text.
    void BeginFrame();

    // The glyphs rasterised since the last call, in the order placed. What the texture held
    // outside them is never read, so an emptied atlas needs no clearing.
    std::vector<GlyphUpload> TakeUploads();
    // Whether the atlas has had to be emptied since it was made (for the stats and tests).
    int resets() const { return resets_; }

private:
    struct Family {
        std::string name;
        std::vector<int> faces;
    };
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    bool Place(int width, int height, int& x, int& y);
    void Clear();

    std::vector<std::unique_ptr<Font>> faces_;
    std::vector<Family> families_;
    std::set<std::string, std::less<>> unknownFamilies_;
    std::unordered_map<uint64_t, FaceGlyph> characters_;  // (family, code point)
    std::unordered_map<uint64_t, AtlasGlyph> images_;     // (face, glyph, size)
    std::vector<GlyphUpload> uploads_;
    std::vector<Shelf> shelves_;
    int nextShelfY_ = 0;
    bool full_ = false;
    int resets_ = 0;
};

}  // namespace engine
