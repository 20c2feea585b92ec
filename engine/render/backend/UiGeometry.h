#pragma once
// The triangles of one frame of user interface, in drawing order, with runs of the same
// texture kept together so that each run is one draw call. Internal to engine/render: the
// UiRenderer fills it from the draw list and the GUI pass, and uploads it as it is. Nothing is
// allocated once its buffers have grown to the busiest frame seen.

#include "engine/render/art/SpriteAtlas.h"
#include "engine/render/backend/UiTextLayout.h"
#include "engine/ui/internal/UiDrawList.h"

#include <cstdint>
#include <vector>

namespace engine {

struct UiVertex {
    float x = 0, y = 0;  // screen pixels, origin bottom left
    float u = 0, v = 0;
    uint8_t r = 0, g = 0, b = 0, a = 0;  // not premultiplied
};

// Sprites drawn at 1/sqrt(2) of their size or more read their first mipmap level whether the
// mipmaps are used or not (it is the level nearest to such a shrink), so they are read without
// them, which a software renderer does much faster; only sprites shrunk further, such as icons,
// read through the mipmaps, as ShrunkSprites. Opaque white (plain rectangles, the middles of
// panels) needs no texture at all: None.
enum class UiTexture : uint8_t { Sprites, ShrunkSprites, Glyphs, None };
inline constexpr float kLeastUnshrunkScale = 0.70710678f;
// Opaque white smaller than this (square pixels) joins the run that is open, if it can, rather
// than start a run of its own: a draw call costs about what the texel reads of such an area do.
inline constexpr float kLeastSolidRunPixels = 4096;

struct UiBatch {
    UiTexture texture = UiTexture::Sprites;
    int firstVertex = 0;
    int vertexCount = 0;
};

class UiGeometry {
public:
    void Clear();

    // The sprite over the item's rectangle, cut by the item's fill. A sprite with borders that
    // is not filled is drawn nine-sliced, its borders `borderPixels` screen pixels per texel.
    void AddImage(const UiDrawItem& item, const SpriteFrame& sprite, float borderPixels);
    // A plain rectangle.
    void AddRect(const Rect& rect, const SpriteFrame& white, const Color& color);
    void AddText(const std::vector<TextQuad>& quads, const Color& color);
    // Turns the vertices added since `firstVertex` counterclockwise about `pivot`.
    void Rotate(size_t firstVertex, Vector2 pivot, float degrees);

    size_t vertexCount() const { return vertices_.size(); }
    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<UiBatch>& batches() const { return batches_; }

private:
    struct Corner {
        Vector2 position;
        Vector2 uv;
    };
    void Use(UiTexture texture);
    void UseSprite(float pixelsPerTexel);
    // Opaque white over `pixels` square pixels, read as a sprite if it is read at all.
    void UseSolid(float pixels, float pixelsPerTexel);
    void Triangle(const Corner& a, const Corner& b, const Corner& c);
    void Quad(const Rect& rect, Vector2 uvMin, Vector2 uvMax);
    void Sliced(const Rect& rect, const SpriteFrame& sprite, float borderPixels);
    static float CorePixels(const Rect& rect, const SpriteFrame& sprite);
    void WithCore(const Rect& rect, const SpriteFrame& sprite, float pixelsPerTexel);
    void BarFill(const UiDrawItem& item, const SpriteFrame& sprite);
    void RadialFill(const UiDrawItem& item, const SpriteFrame& sprite);

    std::vector<UiVertex> vertices_;
    std::vector<UiBatch> batches_;
    uint8_t color_[4] = {0, 0, 0, 0};  // of what is being added
};

}  // namespace engine
