#include "engine/render/backend/UiGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265f;

uint8_t Byte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

Vector2 Mix(Vector2 from, Vector2 to, Vector2 t) {
    return from + (to - from) * t;
}

// How far texels are shrunk, along the axis that shrinks them most.
float PixelsPerTexel(Vector2 pixels, Vector2 texels) {
    return std::min(pixels.x / std::max(texels.x, 1e-6f), pixels.y / std::max(texels.y, 1e-6f));
}

}  // namespace

void UiGeometry::Clear() {
    vertices_.clear();
    batches_.clear();
}

void UiGeometry::AddImage(const UiDrawItem& item, const SpriteFrame& sprite, float borderPixels) {
    color_[0] = Byte(item.color.r), color_[1] = Byte(item.color.g);
    color_[2] = Byte(item.color.b), color_[3] = Byte(item.color.a);
    if (item.filled && item.fillAmount <= 0) return;
    if (sprite.sliced() && !item.filled) {
        Sliced(item.rect, sprite, borderPixels);
        return;
    }
    float pixelsPerTexel = PixelsPerTexel(item.rect.size(), sprite.size);
    bool whole = !item.filled || item.fillAmount >= 1;
    if (whole && !sprite.uniform && sprite.hasCore() && pixelsPerTexel >= kLeastUnshrunkScale &&
        CorePixels(item.rect, sprite) >= kLeastSolidRunPixels) {
        WithCore(item.rect, sprite, pixelsPerTexel);
        return;
    }
    if (sprite.uniform)
        UseSolid(item.rect.width * item.rect.height, pixelsPerTexel);
    else
        UseSprite(pixelsPerTexel);
    if (item.filled && item.fillAmount < 1) {
        if (item.fillMethod == Image::FillMethod::Radial360)
            RadialFill(item, sprite);
        else
            BarFill(item, sprite);
        return;
    }
    Quad(item.rect, sprite.uvMin, sprite.uvMax);
}

void UiGeometry::AddRect(const Rect& rect, const SpriteFrame& white, const Color& color) {
    color_[0] = Byte(color.r), color_[1] = Byte(color.g);
    color_[2] = Byte(color.b), color_[3] = Byte(color.a);
    UseSolid(rect.width * rect.height, 1);
    Quad(rect, white.uvMin, white.uvMax);
}

void UiGeometry::AddText(const std::vector<TextQuad>& quads, const Color& color) {
    if (quads.empty()) return;
    color_[0] = Byte(color.r), color_[1] = Byte(color.g);
    color_[2] = Byte(color.b), color_[3] = Byte(color.a);
    Use(UiTexture::Glyphs);
    for (const TextQuad& q : quads)
        Quad({q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0}, {q.u0, q.v0}, {q.u1, q.v1});
}

void UiGeometry::Rotate(size_t firstVertex, Vector2 pivot, float degrees) {
    if (degrees == 0) return;
    float c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
    for (size_t i = firstVertex; i < vertices_.size(); ++i) {
        UiVertex& v = vertices_[i];
        float x = v.x - pivot.x, y = v.y - pivot.y;
        v.x = pivot.x + c * x - s * y;
        v.y = pivot.y + s * x + c * y;
    }
}

void UiGeometry::Use(UiTexture texture) {
    int count = static_cast<int>(vertices_.size());
    if (!batches_.empty() && batches_.back().texture == texture) return;
    // An empty run is taken over rather than left as a draw call of nothing.
    if (!batches_.empty() && batches_.back().vertexCount == 0) {
        batches_.back().texture = texture;
        return;
    }
    batches_.push_back({texture, count, 0});
}

void UiGeometry::UseSprite(float pixelsPerTexel) {
    Use(pixelsPerTexel < kLeastUnshrunkScale ? UiTexture::ShrunkSprites : UiTexture::Sprites);
}

// A run of sprites reads opaque white as well, only slower; text's glyphs cannot.
void UiGeometry::UseSolid(float pixels, float pixelsPerTexel) {
    UiTexture open = batches_.empty() ? UiTexture::Glyphs : batches_.back().texture;
    if (pixels >= kLeastSolidRunPixels || open == UiTexture::None) {
        Use(UiTexture::None);
        return;
    }
    if (open == UiTexture::Glyphs) UseSprite(pixelsPerTexel);
}

void UiGeometry::Triangle(const Corner& a, const Corner& b, const Corner& c) {
    for (const Corner* corner : {&a, &b, &c})
        vertices_.push_back({corner->position.x, corner->position.y, corner->uv.x, corner->uv.y,
                             color_[0], color_[1], color_[2], color_[3]});
    batches_.back().vertexCount += 3;
}

void UiGeometry::Quad(const Rect& rect, Vector2 uvMin, Vector2 uvMax) {
    if (rect.width <= 0 || rect.height <= 0) return;
    Corner lowerLeft{rect.min(), uvMin}, upperRight{rect.max(), uvMax};
    Corner lowerRight{{rect.x + rect.width, rect.y}, {uvMax.x, uvMin.y}};
    Corner upperLeft{{rect.x, rect.y + rect.height}, {uvMin.x, uvMax.y}};
    Triangle(lowerLeft, lowerRight, upperRight);
    Triangle(lowerLeft, upperRight, upperLeft);
}

float UiGeometry::CorePixels(const Rect& rect, const SpriteFrame& sprite) {
    return (sprite.core.z - sprite.core.x) * rect.width * (sprite.core.w - sprite.core.y) *
           rect.height;
}

// A large round sprite: its white core as plain colour (or its clear one not at all), and the
// four bands about it from the texture. The cuts follow the sprite's own mapping, so the picture
// is the same as one quad's.
void UiGeometry::WithCore(const Rect& rect, const SpriteFrame& sprite, float pixelsPerTexel) {
    const Vector4& core = sprite.core;
    auto piece = [&](float x0, float y0, float x1, float y1) {
        Vector2 from{x0, y0}, to{x1, y1};
        Quad({rect.x + rect.width * x0, rect.y + rect.height * y0, rect.width * (x1 - x0),
              rect.height * (y1 - y0)},
             Mix(sprite.uvMin, sprite.uvMax, from), Mix(sprite.uvMin, sprite.uvMax, to));
    };
    if (!sprite.clearCore) {
        UseSolid(CorePixels(rect, sprite), pixelsPerTexel);
        piece(core.x, core.y, core.z, core.w);
    }
    UseSprite(pixelsPerTexel);
    piece(0, 0, 1, core.y);
    piece(0, core.w, 1, 1);
    piece(0, core.y, core.x, core.w);
    piece(core.z, core.y, 1, core.w);
}

// Nine pieces: the corners keep their size, the edges stretch along, the middle both ways.
// Borders that do not fit the rectangle shrink together.
void UiGeometry::Sliced(const Rect& rect, const SpriteFrame& sprite, float borderPixels) {
    Vector4 border = sprite.border * borderPixels;  // left, bottom, right, top
    float fitX = std::min(1.0f, rect.width / std::max(border.x + border.z, 1e-6f));
    float fitY = std::min(1.0f, rect.height / std::max(border.y + border.w, 1e-6f));
    float xs[4] = {rect.x, rect.x + border.x * fitX, rect.x + rect.width - border.z * fitX,
                   rect.x + rect.width};
    float ys[4] = {rect.y, rect.y + border.y * fitY, rect.y + rect.height - border.w * fitY,
                   rect.y + rect.height};
    Vector2 uvSize = sprite.uvMax - sprite.uvMin;
    float us[4] = {sprite.uvMin.x, sprite.uvMin.x + uvSize.x * sprite.border.x / sprite.size.x,
                   sprite.uvMax.x - uvSize.x * sprite.border.z / sprite.size.x, sprite.uvMax.x};
    float vs[4] = {sprite.uvMin.y, sprite.uvMin.y + uvSize.y * sprite.border.y / sprite.size.y,
                   sprite.uvMax.y - uvSize.y * sprite.border.w / sprite.size.y, sprite.uvMax.y};
    Vector2 texelsPerUv = sprite.size / glm::max(uvSize, Vector2(1e-9f));
    auto add = [&](int index, bool shrunk) {
        int row = index / 3, column = index % 3;
        Rect piece{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
        Vector2 uvMin{us[column], vs[row]}, uvMax{us[column + 1], vs[row + 1]};
        float pixelsPerTexel = PixelsPerTexel(piece.size(), (uvMax - uvMin) * texelsPerUv);
        if (index != 4 && (pixelsPerTexel < kLeastUnshrunkScale) != shrunk) return;
        if (index == 4 && sprite.whiteMiddle)
            UseSolid(piece.width * piece.height, pixelsPerTexel);
        else
            UseSprite(pixelsPerTexel);
        Quad(piece, uvMin, uvMax);
    };
    // The pieces do not overlap, so they go in whatever order makes the fewest runs: the middle,
    // then the borders read as it is, then the others.
    add(4, false);
    bool shrunkFirst = batches_.back().texture == UiTexture::ShrunkSprites;
    for (bool shrunk : {shrunkFirst, !shrunkFirst})
        for (int index : {0, 1, 2, 3, 5, 6, 7, 8})
            add(index, shrunk);
}

// A bar: the part of the rectangle from the origin's edge, `fillAmount` of the way across.
void UiGeometry::BarFill(const UiDrawItem& item, const SpriteFrame& sprite) {
    bool horizontal = item.fillMethod == Image::FillMethod::Horizontal;
    bool fromFar = item.fillOrigin == 1;  // right, or top
    float amount = item.fillAmount;
    Vector2 from{0, 0}, to{1, 1};  // the filled part, as fractions of the rectangle
    float& start = horizontal ? from.x : from.y;
    float& end = horizontal ? to.x : to.y;
    if (fromFar)
        start = 1 - amount;
    else
        end = amount;
    const Rect& r = item.rect;
    Rect part{r.x + r.width * from.x, r.y + r.height * from.y, r.width * (to.x - from.x),
              r.height * (to.y - from.y)};
    Quad(part, Mix(sprite.uvMin, sprite.uvMax, from), Mix(sprite.uvMin, sprite.uvMax, to));
}

// A pie slice about the centre, opening from the origin's edge; the slice's outline follows the
// rectangle's edges, so a stretched sprite is cut where it shows.
void UiGeometry::RadialFill(const UiDrawItem& item, const SpriteFrame& sprite) {
    static constexpr float kOriginDegrees[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    float start = kOriginDegrees[std::clamp(item.fillOrigin, 0, 3)];
    float sweep = item.fillAmount * 360;
    float turn = item.fillClockwise ? -1.0f : 1.0f;
    Vector2 centre = item.rect.center(), half = item.rect.size() * 0.5f;
    Vector2 uvCentre = (sprite.uvMin + sprite.uvMax) * 0.5f;
    Vector2 uvHalf = (sprite.uvMax - sprite.uvMin) * 0.5f;
    // A point on the rectangle's edge in the direction `degrees`.
    auto edge = [&](float degrees) {
        Vector2 d{std::cos(degrees * kPi / 180), std::sin(degrees * kPi / 180)};
        d /= std::max(std::abs(d.x), std::abs(d.y));
        return Corner{centre + d * half, uvCentre + d * uvHalf};
    };
    Corner middle{centre, uvCentre};
    Corner previous = edge(start);
    // The slice's outline turns at the corners it passes, 45 degrees either side of the origin
    // and every 90 degrees after.
    for (float corner = 45; corner < sweep; corner += 90) {
        Corner next = edge(start + turn * corner);
        Triangle(middle, previous, next);
        previous = next;
    }
    Triangle(middle, previous, edge(start + turn * sweep));
}

}  // namespace engine
