/*
 * Turns a string into glyph quads, line spans and a chosen size, all rebuilt by each Layout().
 * Decode() measures the text once in ems, so the same measurements serve every size tried; Wrap()
 * then cuts it into lines for one size after another until they fit, and Emit() places those lines
 * in pixels. The steps share member buffers and must run in that order: lines_ holds indices into
 * characters_, and the placing code reads pixelsPerEm_.
 */
#include "engine/render/backend/UiTextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// Widths are compared with a little slack, so that rounding never wraps text that fits.
constexpr float kSlack = 1e-3f;

// One code point from `text` at `pos`, which moves past it; bytes that are not UTF-8 read as
// the replacement character, one each.
char32_t NextCodepoint(std::string_view text, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    // A stray continuation byte, or a sequence the text ends inside, uses up one byte only; the
    // bytes after it are decoded on their own.
    if (length == 0 || pos + length > text.size()) {
        ++pos;
        return kReplacement;
    }
    if (length == 1) return text[pos++];
    // The mask keeps the lead byte's payload bits: for C3 A9 the length is 2, 0xC3 & 0x1F is 3,
    // and (3 << 6) | 0x29 gives 0xE9.
    char32_t codepoint = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        unsigned char next = byte(pos + i);
        // Only the lead byte is skipped, so the byte that broke the sequence is not lost: C3 41
        // reads as a replacement and then 'A'.
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        codepoint = (codepoint << 6) | (next & 0x3F);
    }
    pos += length;
    return codepoint > 0x10FFFF ? kReplacement : codepoint;
}

// Scripts written without spaces: a line may break before any of their characters.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

}  // namespace

void UiTextLayout::Layout(FontAtlas& atlas, const TextRequest& request) {
    quads_.clear();
    spans_.clear();
    lines_.clear();
    clipped_ = false;
    pixelsPerEm_ = 0;
    if (!atlas.hasFamilies() || request.text.empty() || request.rect.width <= 0 ||
        request.rect.height <= 0 || request.pixelsPerEm <= 0)
        return;
    int family = atlas.FamilyIndex(request.font);
    Decode(atlas, request.text, family);
    LineMetrics metrics = atlas.Metrics(family);

    int pixels = std::max(1, static_cast<int>(std::lround(request.pixelsPerEm)));
    // Half the size, rounded up: 15 may shrink to 8, and 1 stays 1.
    int smallest = std::max(1, (pixels + 1) / 2);
    for (;;) {
        // Dividing by the size turns the width into ems, the unit of the advances and the kerning.
        bool fitsWidth = Wrap(request.rect.width / pixels, false);
        float height = (lines_.size() * metrics.lineHeight() - metrics.lineGap) * pixels;
        if (fitsWidth && height <= request.rect.height + 0.5f) break;
        if (pixels == smallest) {
            Wrap(request.rect.width / pixels, true);
            break;
        }
        // From 15 the sizes tried are 15, 13, 11, 9 and 8. The max() makes the search land on
        // `smallest` exactly, which is what ends the loop.
        pixels = std::max(smallest, std::min(pixels - 1, static_cast<int>(pixels * 0.9f)));
    }
    pixelsPerEm_ = pixels;
    Emit(atlas, request, metrics);
}

void UiTextLayout::Decode(FontAtlas& atlas, std::string_view text, int family) {
    characters_.clear();
    for (size_t pos = 0; pos < text.size();) {
        Character character;
        character.codepoint = NextCodepoint(text, pos);
        // Dropped before kerning is looked up, so "\r\n" is one line break and neighbours kern as
        // if the '\r' were not there.
        if (character.codepoint == U'\r') continue;
        character.glyph = atlas.Resolve(family, character.codepoint);
        if (!characters_.empty())
            character.kerning = atlas.Kerning(characters_.back().glyph, character.glyph);
        characters_.push_back(character);
    }
}

// Fills each line as far as it goes, then ends it at the last break seen. With advances of 1, no
// kerning and a maxWidth of 4, "ab cd" overflows at 'd' and ends at the space, giving the lines
// {0, 2} and {3, 5}.
bool UiTextLayout::Wrap(float maxWidth, bool breakWords) {
    lines_.clear();
    bool fits = true;
    size_t count = characters_.size();
    size_t begin = 0;
    for (;;) {
        float width = 0;
        size_t breakAt = begin;  // where the line may end; `begin` is none
        size_t end = count, next = count;
        bool wrapped = false;
        for (size_t i = begin; i < count; ++i) {
            const Character& c = characters_[i];
            if (c.codepoint == U'\n') {
                end = i;
                next = i + 1;
                break;
            }
            bool space = IsSpace(c.codepoint);
            // In a run of spaces the last one becomes the break, and LineWidth() trims those
            // before it. A character that breaks anywhere is noted before its own width is tested,
            // so it can itself move to the next line.
            if (space || (BreaksAnywhere(c.codepoint) && i > begin)) breakAt = i;
            float advance = c.glyph.advance + (i > begin ? c.kerning : 0);
            // Spaces may hang past the edge. A line's first character is placed however wide it
            // is, so every wrap moves forward by at least one character.
            if (!space && i > begin && width + advance > maxWidth + kSlack) {
                if (breakAt > begin) {
                    end = next = breakAt;
                    wrapped = true;
                    break;
                }
                if (breakWords) {
                    end = next = i;
                    wrapped = true;
                    break;
                }
                fits = false;
            }
            if (i == begin && advance > maxWidth + kSlack) fits = false;
            width += advance;
        }
        lines_.push_back({begin, end});
        // A '\n' at the very end still opens one more, empty line: "a\n" gives {0, 1} and {2, 2}.
        // Empty input gives the single line {0, 0}.
        if (next >= count && !(next == count && end < count)) break;
        begin = next;
        // A wrapped line's next one starts at its next word.
        if (wrapped)
            while (begin < count && IsSpace(characters_[begin].codepoint))
                ++begin;
        if (begin >= count && wrapped) break;
    }
    return fits;
}

float UiTextLayout::LineWidth(const Line& line) const {
    size_t end = line.end;
    // Trailing spaces are left out so that they do not shift centred or right-aligned text.
    while (end > line.begin && IsSpace(characters_[end - 1].codepoint))
        --end;
    float width = 0;
    // Kerning belongs to the pair with the character before, which for a line's first character is
    // on another line. Wrap() and Emit() leave it out too, and the three must agree.
    for (size_t i = line.begin; i < end; ++i)
        width += characters_[i].glyph.advance + (i > line.begin ? characters_[i].kerning : 0);
    return width;
}

void UiTextLayout::Emit(FontAtlas& atlas, const TextRequest& request, const LineMetrics& metrics) {
    const Rect& rect = request.rect;
    float pixels = static_cast<float>(pixelsPerEm_);
    float lineHeight = metrics.lineHeight() * pixels;
    float blockHeight = lines_.size() * lineHeight - metrics.lineGap * pixels;
    // The enum is read as rows of three: 5 is column 2, row 1, so right and middle.
    int column = static_cast<int>(request.alignment) % 3;  // left, centre, right
    int row = static_cast<int>(request.alignment) / 3;     // upper, middle, lower
    float top = row == 0   ? rect.y + rect.height
                : row == 1 ? rect.center().y + blockHeight * 0.5f
                           : rect.y + blockHeight;
    if (blockHeight > rect.height) clipped_ = true;
    for (size_t k = 0; k < lines_.size(); ++k) {
        const Line& line = lines_[k];
        // Each baseline is rounded from the exact top, so rounding does not add up: a first
        // baseline of 100 and a line height of 16.4 give 100, 84 and 67.
        float baseline = std::round(top - metrics.ascent * pixels - k * lineHeight);
        float width = LineWidth(line) * pixels;
        if (width > rect.width + 0.5f) clipped_ = true;
        float left = column == 0   ? rect.x
                     : column == 1 ? rect.center().x - width * 0.5f
                                   : rect.x + rect.width - width;
        float pen = std::round(left);
        // A left-aligned line starts no further left than its rectangle, whose edge a layout
        // scaled to the screen puts part way into a pixel: its first letter stays whole.
        if (column == 0 && line.begin < line.end)
            pen = std::max(pen, std::ceil(rect.x + InkBeforePen(atlas, characters_[line.begin])));
        // Empty lines get no span, so there may be fewer spans than lineCount().
        if (line.begin < line.end)
            spans_.push_back(
                {std::max(pen, rect.x), std::min(pen + width, rect.x + rect.width), baseline});
        for (size_t i = line.begin; i < line.end; ++i) {
            const Character& c = characters_[i];
            if (i > line.begin) pen += c.kerning * pixels;
            EmitGlyph(atlas, c, pen, baseline, rect);
            // The pen keeps its fraction from glyph to glyph; EmitGlyph() rounds only the position
            // it draws at.
            pen += c.glyph.advance * pixels;
        }
    }
}

float UiTextLayout::InkBeforePen(FontAtlas& atlas, const Character& character) const {
    if (IsSpace(character.codepoint)) return 0;
    // Must be the raster size EmitGlyph() uses, or the offset would belong to another image. At
    // half the text's size, an offsetX of -2 is 4 pixels on the screen.
    int raster = std::min(pixelsPerEm_, FontAtlas::kMaxRasterPixels);
    const AtlasGlyph* image = atlas.Image(character.glyph, raster);
    if (!image || image->width == 0) return 0;
    return std::max(0.0f, -image->offsetX * static_cast<float>(pixelsPerEm_) / raster);
}

void UiTextLayout::EmitGlyph(FontAtlas& atlas, const Character& character, float penX,
                             float baseline, const Rect& clip) {
    if (IsSpace(character.codepoint)) return;
    int raster = std::min(pixelsPerEm_, FontAtlas::kMaxRasterPixels);
    const AtlasGlyph* image = atlas.Image(character.glyph, raster);
    if (!image || image->width == 0) return;
    float scale = static_cast<float>(pixelsPerEm_) / raster;
    constexpr float kTexel = 1.0f / FontAtlas::kSize;
    TextQuad quad;
    quad.x0 = std::round(penX) + image->offsetX * scale;
    quad.x1 = quad.x0 + image->width * scale;
    // offsetY counts downward while the screen's y counts upward, so a negative offset puts the
    // image's top above the baseline.
    quad.y1 = baseline - image->offsetY * scale;
    quad.y0 = quad.y1 - image->height * scale;
    quad.u0 = image->x * kTexel;
    quad.u1 = (image->x + image->width) * kTexel;
    quad.v1 = image->y * kTexel;  // the image's top row
    quad.v0 = (image->y + image->height) * kTexel;

    // Cut at the rectangle, the atlas corners moving in proportion.
    float left = std::max(quad.x0, clip.x), right = std::min(quad.x1, clip.x + clip.width);
    float bottom = std::max(quad.y0, clip.y), upper = std::min(quad.y1, clip.y + clip.height);
    // Past this test the quad has a width and a height above zero, so `along` below cannot divide
    // by zero.
    if (left >= right || bottom >= upper) {
        clipped_ = true;
        return;
    }
    if (left != quad.x0 || right != quad.x1 || bottom != quad.y0 || upper != quad.y1) {
        clipped_ = true;
        // Linear between two corners: with x from 8 to 18 and u from 0.1 to 0.2, a cut at x = 10
        // gives u = 0.12.
        auto along = [](float from, float to, float a0, float a1, float at) {
            return a0 + (a1 - a0) * (at - from) / (to - from);
        };
        TextQuad cut = quad;
        cut.u0 = along(quad.x0, quad.x1, quad.u0, quad.u1, left);
        cut.u1 = along(quad.x0, quad.x1, quad.u0, quad.u1, right);
        cut.v0 = along(quad.y0, quad.y1, quad.v0, quad.v1, bottom);
        cut.v1 = along(quad.y0, quad.y1, quad.v0, quad.v1, upper);
        cut.x0 = left, cut.x1 = right, cut.y0 = bottom, cut.y1 = upper;
        quad = cut;
    }
    quads_.push_back(quad);
}

}  // namespace engine
