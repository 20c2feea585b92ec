/*
 * Packs glyph images into one square texture of coverage bytes, each rasterised the first time it
 * is asked for. A character goes through Resolve, which picks a face and remembers the answer,
 * then through Image, which rasterises the glyph at a whole pixel size, gets a place from Place
 * and queues the texels for TakeUploads. When no place is left, full_ holds back new glyphs until
 * BeginFrame calls Clear, so glyphs already laid out in the frame keep their positions. A pointer
 * from Image therefore lasts only until that Clear.
 */
#include "engine/render/art/FontAtlas.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {

namespace {

// Empty texels around each glyph, so that filtering never reaches a neighbour.
constexpr int kPadding = 1;

// The family takes the upper 32 bits and the code point the lower 32, so no two pairs collide:
// family 1 with U+0041 gives 0x100000041.
uint64_t CharacterKey(int family, char32_t codepoint) {
    return (static_cast<uint64_t>(family) << 32) | codepoint;
}

// The size takes the low 16 bits, which Image's clamp to 128 keeps it within, the glyph the next
// 32 and the face the top 16: face 1, glyph 5 at 24 pixels is 0x0001000000050018.
uint64_t ImageKey(const FaceGlyph& glyph, int pixels) {
    return (static_cast<uint64_t>(glyph.face) << 48) | (static_cast<uint64_t>(glyph.glyph) << 16) |
           static_cast<uint64_t>(pixels);
}

}  // namespace

FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

bool FontAtlas::AddSystemFonts(std::string& error) {
    auto load = [](const char* file, std::string& why) -> std::unique_ptr<Font> {
        std::filesystem::path path = FindSystemFont(file);
        if (path.empty()) {
            why = std::string("The font ") + file + " is not installed under /usr/share/fonts.";
            return nullptr;
        }
        return Font::Load(path, why);
    };
    std::unique_ptr<Font> regular = load("DejaVuSans.ttf", error);
    if (!regular) return false;
    int plain = AddFace(std::move(regular));
    // The optional faces report here rather than in `error`, which is kept for the one font the
    // call cannot do without.
    std::string why;
    // Starts as the plain face, so that the "Bold" family has a face to draw with even without the
    // bold file.
    int bold = plain;
    if (std::unique_ptr<Font> face = load("DejaVuSans-Bold.ttf", why))
        bold = AddFace(std::move(face));
    else
        Log::Info(why + " Bold text is drawn plain.");
    std::vector<int> fallback;
    if (std::unique_ptr<Font> face = load("DroidSansFallbackFull.ttf", why))
        fallback.push_back(AddFace(std::move(face)));
    else
        Log::Info(why + " Japanese text is drawn as boxes.");
    std::vector<int> plainFaces{plain}, boldFaces{bold};
    plainFaces.insert(plainFaces.end(), fallback.begin(), fallback.end());
    boldFaces.insert(boldFaces.end(), fallback.begin(), fallback.end());
    // On a new atlas the unnamed family has to go in first, because FamilyIndex answers 0 for an
    // empty name without searching.
    AddFamily("", std::move(plainFaces));
    AddFamily("Bold", std::move(boldFaces));
    return true;
}

int FontAtlas::AddFace(std::unique_ptr<Font> font) {
    faces_.push_back(std::move(font));
    return static_cast<int>(faces_.size()) - 1;
}

void FontAtlas::AddFamily(const std::string& name, std::vector<int> faces) {
    families_.push_back({name, std::move(faces)});
    characters_.clear();
}

// Answers 0 even when no family has been added; Resolve and Metrics then return their empty
// defaults. Of two families with the same name the earlier one is found.
int FontAtlas::FamilyIndex(std::string_view name) {
    if (name.empty()) return 0;
    for (size_t i = 0; i < families_.size(); ++i)
        if (families_[i].name == name) return static_cast<int>(i);
    // insert reports true only the first time a name is seen, which keeps text drawn every frame
    // from repeating the error.
    if (unknownFamilies_.insert(std::string(name)).second)
        Log::Error("The font \"" + std::string(name) + "\" is not known; the default is used.");
    return 0;
}

FaceGlyph FontAtlas::Resolve(int family, char32_t codepoint) {
    if (family < 0 || family >= static_cast<int>(families_.size()) ||
        families_[family].faces.empty())
        return {};
    uint64_t key = CharacterKey(family, codepoint);
    if (auto found = characters_.find(key); found != characters_.end()) return found->second;
    const std::vector<int>& faces = families_[family].faces;
    // Stays as it is when the loop finds nothing: glyph 0 of the first face, whose advance is then
    // used too.
    FaceGlyph resolved{faces.front(), 0, 0};
    for (int face : faces) {
        if (int glyph = faces_[face]->GlyphIndex(codepoint)) {
            resolved = {face, glyph, 0};
            break;
        }
    }
    const Font& font = *faces_[resolved.face];
    // From font units to ems: 1024 units at 1/2048 em each make 0.5 em, or 12 pixels at size 24.
    resolved.advance = font.Advance(resolved.glyph) * font.unitsToEm();
    characters_.emplace(key, resolved);
    return resolved;
}

float FontAtlas::Kerning(const FaceGlyph& left, const FaceGlyph& right) const {
    // Glyph indices only mean something within their own face, so a pair across faces has no
    // kerning to look up.
    if (left.face < 0 || left.face != right.face) return 0;
    const Font& font = *faces_[left.face];
    return font.Kerning(left.glyph, right.glyph) * font.unitsToEm();
}

LineMetrics FontAtlas::Metrics(int family) const {
    if (family < 0 || family >= static_cast<int>(families_.size()) ||
        families_[family].faces.empty())
        return {};
    const Font& font = *faces_[families_[family].faces.front()];
    float em = font.unitsToEm();
    return {font.ascent() * em, font.descent() * em, font.lineGap() * em};
}

const AtlasGlyph* FontAtlas::Image(const FaceGlyph& glyph, int pixelsPerEm) {
    if (glyph.face < 0) return nullptr;
    // Clamped before the key is made, so sizes 128 and 200 share one image. Its offsets and extent
    // are in pixels at 128, and a caller wanting 200 scales them by 200/128.
    pixelsPerEm = std::clamp(pixelsPerEm, 1, kMaxRasterPixels);
    uint64_t key = ImageKey(glyph, pixelsPerEm);
    if (auto found = images_.find(key); found != images_.end()) return &found->second;
    // Glyphs already in the atlas are still served above; only new ones are refused.
    if (full_) return nullptr;

    const Font& font = *faces_[glyph.face];
    GlyphBox box = font.Box(glyph.glyph, static_cast<float>(pixelsPerEm));
    AtlasGlyph image;
    image.offsetX = box.x0;
    image.offsetY = box.y0;
    // A glyph without ink takes no room and queues no upload, but is still cached below with zero
    // width and height.
    if (box.width() > 0 && box.height() > 0) {
        int x = 0, y = 0;
        if (!Place(box.width() + 2 * kPadding, box.height() + 2 * kPadding, x, y)) {
            full_ = true;
            return nullptr;
        }
        // The image covers the ink alone, while the upload covers the padded rectangle: 10 x 14 of
        // ink at (1, 1) is uploaded as 12 x 16 at (0, 0).
        image.x = x + kPadding;
        image.y = y + kPadding;
        image.width = box.width();
        image.height = box.height();
        GlyphUpload& upload = uploads_.emplace_back(
            GlyphUpload{x, y, image.width + 2 * kPadding, image.height + 2 * kPadding, {}});
        // The zeros matter in the border, which is written to the texture too and covers whatever
        // stood there before an earlier Clear.
        upload.coverage.assign(static_cast<size_t>(upload.width) * upload.height, 0);
        // Drawing starts one row down and one column in: index 13 in an upload 12 wide.
        font.Rasterize(glyph.glyph, static_cast<float>(pixelsPerEm), box,
                       &upload.coverage[static_cast<size_t>(kPadding) * upload.width + kPadding],
                       upload.width);
    }
    // Growth of an unordered_map does not move its elements, so pointers handed out earlier stay
    // good as more glyphs arrive.
    return &images_.emplace(key, image).first->second;
}

// Shelves of glyphs of about the same height, filled left to right.
bool FontAtlas::Place(int width, int height, int& x, int& y) {
    if (width > kSize) return false;
    for (Shelf& shelf : shelves_) {
        // A shelf takes glyphs from three quarters of its height up to all of it, which limits the
        // waste above them: a shelf of 20 accepts heights 15 to 20.
        if (height <= shelf.height && height * 4 >= shelf.height * 3 && shelf.x + width <= kSize) {
            x = shelf.x;
            y = shelf.y;
            shelf.x += width;
            return true;
        }
    }
    if (nextShelfY_ + height > kSize) return false;
    shelves_.push_back({nextShelfY_, height, width});
    x = 0;
    y = nextShelfY_;
    nextShelfY_ += height;
    return true;
}

void FontAtlas::BeginFrame() {
    if (full_) Clear();
}

void FontAtlas::Clear() {
    // Every glyph is rasterised again as the coming frames ask for it.
    images_.clear();
    shelves_.clear();
    nextShelfY_ = 0;
    // Uploads not yet taken point at places that are about to be given out again, so they go as
    // well.
    uploads_.clear();
    full_ = false;
    ++resets_;
}

std::vector<GlyphUpload> FontAtlas::TakeUploads() {
    return std::exchange(uploads_, {});
}

}  // namespace engine
