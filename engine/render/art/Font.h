#pragma once
// One TrueType face read from a file: which glyphs it has, their metrics and their coverage
// images. Sizes are in pixels per em, so that faces mixed on one line (a Latin face with a
// Japanese fallback) come out the same size.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// A glyph's ink box in pixels, from the pen on the baseline, y growing downward.
struct GlyphBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

class Font {
public:
    // Null, with the reason in `error`, when the file cannot be read or is not a font.
    static std::unique_ptr<Font> Load(const std::filesystem::path& file, std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }

    // 0 when the face has no glyph for the code point (glyph 0 is its "missing" box).
    int GlyphIndex(char32_t codepoint) const;
    // Pixels per font unit at one pixel per em; multiply by the size in pixels.
    float unitsToEm() const { return unitsToEm_; }
    // In font units: above the baseline (positive), below it (negative), between lines.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }
    float Advance(int glyph) const;
    float Kerning(int glyph, int nextGlyph) const;

    GlyphBox Box(int glyph, float pixelsPerEm) const;
    // Renders the glyph's coverage (0..255) into `out`, a `box`-sized area of rows `stride`
    // bytes apart.
    void Rasterize(int glyph, float pixelsPerEm, const GlyphBox& box, uint8_t* out,
                   int stride) const;

private:
    struct Face;
    Font();

    std::unique_ptr<Face> face_;
    std::string name_;
    float unitsToEm_ = 0;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

// Where the system keeps the font file of this name, searched for under /usr/share/fonts;
// empty when there is none.
std::filesystem::path FindSystemFont(const std::string& fileName);

}  // namespace engine
