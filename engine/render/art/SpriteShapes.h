#pragma once
// The user interface's built-in pictures, drawn in code as anti-aliased shapes: icons, the
// gauge parts, the panel shape and the game's logo. Internal to engine/render: the sprite atlas
// packs them, and that is where the game finds them by name.

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Font;

struct SpriteImage {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // premultiplied by alpha, rows from the top
    // Nine-slice borders in texels (left, bottom, right, top): the corners keep their size
    // and the edges stretch one way only. All zero: the picture stretches as a whole.
    Vector4 border{0, 0, 0, 0};
};

// Texels of a sprite per canvas unit, for its borders: sprites are drawn at twice the density
// they are usually shown at, so that they stay sharp on large screens.
inline constexpr float kSpriteTexelsPerUnit = 2.0f;

// Every built-in sprite. `lettering` draws the words of the logo; without it the logo has the
// plane alone.
std::vector<SpriteImage> DrawBuiltInSprites(const Font* lettering);

}  // namespace engine
