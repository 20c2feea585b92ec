#pragma once
// The user interface's sprites in one texture image, found by name. The built-in ones are
// drawn in code at start-up (see docs/rendering.md for the list and how each is meant to be
// used).

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Font;
struct SpriteImage;

// Where a sprite is in the atlas and how it stretches.
struct SpriteFrame {
    std::string name;
    // Atlas coordinates (0..1) of the sprite's lower-left and upper-right corners.
    Vector2 uvMin{0, 0};
    Vector2 uvMax{1, 1};
    Vector2 size{0, 0};  // texels
    // Nine-slice borders in texels: left, bottom, right, top (all zero: stretched whole).
    Vector4 border{0, 0, 0, 0};
    bool uniform = false;      // opaque white all over (the white block)
    bool whiteMiddle = false;  // sliced, with its middle opaque white to a texel beyond
    // A square about the middle of an unsliced sprite whose texels (and those that filtering
    // reaches from it) are all opaque white, or all clear: fractions of the sprite from its
    // lower-left corner (left, bottom, right, top; all zero for none).
    Vector4 core{0, 0, 0, 0};
    bool clearCore = false;
    bool hasCore() const { return core.z > core.x && core.w > core.y; }
    bool sliced() const { return border != Vector4(0); }
};

class SpriteAtlas {
public:
    static constexpr int kWidth = 1024;

    SpriteAtlas();
    ~SpriteAtlas();

    // Draws and packs every built-in sprite; `lettering` draws the logo's name.
    void Build(const Font* lettering);

    // Null when no sprite has that name.
    const SpriteFrame* Find(std::string_view name) const;
    // A solid white block: plain rectangles are drawn with it, so that they batch with sprites.
    const SpriteFrame& white() const { return frames_.front(); }
    const std::vector<SpriteFrame>& frames() const { return frames_; }

    int width() const { return kWidth; }
    int height() const { return height_; }
    // Premultiplied RGBA, rows from the top; empty once taken.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Hands the image over (to the texture it is uploaded into), so that no second copy stays in
    // memory; the frames are kept.
    std::vector<uint8_t> TakePixels() { return std::move(pixels_); }

private:
    void Pack(const std::vector<SpriteImage>& images);

    std::vector<SpriteFrame> frames_;
    std::vector<uint8_t> pixels_;
    int height_ = 0;
};

}  // namespace engine
