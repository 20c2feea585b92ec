/*
 * Loads a TrueType file through stb_truetype and answers questions about its glyphs; a helper
 * looks up a font file by name. Load reads the whole file, picks the first font in it and stores
 * the vertical metrics, after which the other methods only read the Face. Glyph numbers come from
 * GlyphIndex, advances and kerning are in font units, and Box and Rasterize work in pixels for a
 * given em size.
 */
#include "engine/render/Font.h"

#include <fmt/format.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

namespace engine {

struct Font::Face {
    // Must stay unchanged for as long as info is used, since info points into it.
    std::vector<unsigned char> data;  // stb reads the file's bytes in place
    stbtt_fontinfo info{};
};

Font::Font() : face_(std::make_unique<Face>()) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        error = fmt::format("Cannot open the font \"{}\".", file.string());
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    Face& face = *font->face_;
    // The file was opened at its end, so tellg gives the size; a failed tellg gives -1, which
    // becomes an empty buffer.
    face.data.resize(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(face.data.data()),
            static_cast<std::streamsize>(face.data.size()));
    // A short read ends in the same error as a file of another kind, as the empty buffer gives
    // offset -1.
    if (!in) face.data.clear();
    int offset = face.data.empty() ? -1 : stbtt_GetFontOffsetForIndex(face.data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face.info, face.data.data(), offset)) {
        // fmt rather than +: g++ 12 warns wrongly of overlapping copies in the concatenation.
        error = fmt::format("\"{}\" is not a TrueType font.", file.string());
        return nullptr;
    }
    font->name_ = file.stem().string();
    // The scale for one pixel per em, to be multiplied by pixelsPerEm: with 2048 units per em, 32
    // pixels give 1/64, so 1024 units are 16 pixels wide.
    font->unitsToEm_ = stbtt_ScaleForMappingEmToPixels(&face.info, 1.0f);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &lineGap);
    font->ascent_ = static_cast<float>(ascent);
    font->descent_ = static_cast<float>(descent);
    font->lineGap_ = static_cast<float>(lineGap);
    return font;
}

// A character the font lacks gives glyph 0.
int Font::GlyphIndex(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codepoint));
}

float Font::Advance(int glyph) const {
    int advance = 0, leftBearing = 0;
    stbtt_GetGlyphHMetrics(&face_->info, glyph, &advance, &leftBearing);
    return static_cast<float>(advance);
}

float Font::Kerning(int glyph, int nextGlyph) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&face_->info, glyph, nextGlyph));
}

GlyphBox Font::Box(int glyph, float pixelsPerEm) const {
    float scale = unitsToEm_ * pixelsPerEm;
    GlyphBox box;
    stbtt_GetGlyphBitmapBox(&face_->info, glyph, scale, scale, &box.x0, &box.y0, &box.x1, &box.y1);
    return box;
}

void Font::Rasterize(int glyph, float pixelsPerEm, const GlyphBox& box, uint8_t* out,
                     int stride) const {
    float scale = unitsToEm_ * pixelsPerEm;
    // The box must come from Box with the same glyph and size, or the picture is cut; out needs
    // box.height() rows of stride bytes.
    stbtt_MakeGlyphBitmap(&face_->info, out, box.width(), box.height(), stride, scale, scale,
                          glyph);
}

std::filesystem::path FindSystemFont(const std::string& fileName) {
    namespace fs = std::filesystem;
    std::error_code failure;
    fs::path root = "/usr/share/fonts";
    // The error_code forms keep a missing folder from throwing; an error ends the search, and the
    // result is then an empty path.
    for (fs::recursive_directory_iterator it(root, failure), end; !failure && it != end;
         it.increment(failure)) {
        if (it->path().filename() == fileName && it->is_regular_file(failure)) return it->path();
    }
    return {};
}

}  // namespace engine
