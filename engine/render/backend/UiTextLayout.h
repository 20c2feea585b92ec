#pragma once
// Places a UTF-8 string in a screen rectangle as glyph quads from a font atlas. Lines break at
// '\n' and wrap at spaces (and between Japanese or Chinese characters, which have none) to the
// rectangle's width. Text that does not fit is drawn smaller, down to half its size; what still
// does not fit then is wrapped inside words and clipped at the rectangle's edges, so that no ink
// ever falls outside it.
//
// Laying out allocates nothing once its buffers have grown to the longest text seen.

#include "engine/render/art/FontAtlas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

#include <string_view>
#include <vector>

namespace engine {

// One glyph on the screen: its corners in pixels (origin bottom left) and in the atlas (0..1).
struct TextQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // lower left, upper right
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // at the lower left and upper right corners
};

// Where one laid-out line lies: pixels across, inside the rectangle, and its baseline.
struct TextLineSpan {
    float left = 0, right = 0, baseline = 0;
};

struct TextRequest {
    std::string_view text;
    Rect rect;  // screen pixels, origin bottom left
    float pixelsPerEm = 14;
    Text::Alignment alignment = Text::Alignment::UpperLeft;
    std::string_view font;  // a family of the atlas; empty is the default
};

class UiTextLayout {
public:
    void Layout(FontAtlas& atlas, const TextRequest& request);

    const std::vector<TextQuad>& quads() const { return quads_; }
    // One for each line drawn, top first.
    const std::vector<TextLineSpan>& lineSpans() const { return spans_; }
    // The size the text was drawn at, pixels per em.
    int pixelsPerEm() const { return pixelsPerEm_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    // Whether part of it was cut off at the rectangle's edges.
    bool clipped() const { return clipped_; }

private:
    struct Character {
        char32_t codepoint = 0;
        FaceGlyph glyph;
        float kerning = 0;  // with the character before, ems
    };
    struct Line {
        size_t begin = 0, end = 0;
    };

    void Decode(FontAtlas& atlas, std::string_view text, int family);
    // True when every line fits `maxWidth` ems.
    bool Wrap(float maxWidth, bool breakWords);
    float LineWidth(const Line& line) const;
    void Emit(FontAtlas& atlas, const TextRequest& request, const LineMetrics& metrics);
    // How far the character's image reaches left of the pen, in pixels.
    float InkBeforePen(FontAtlas& atlas, const Character& character) const;
    void EmitGlyph(FontAtlas& atlas, const Character& character, float penX, float baseline,
                   const Rect& clip);

    std::vector<Character> characters_;
    std::vector<Line> lines_;
    std::vector<TextQuad> quads_;
    std::vector<TextLineSpan> spans_;
    int pixelsPerEm_ = 0;
    bool clipped_ = false;
};

}  // namespace engine
