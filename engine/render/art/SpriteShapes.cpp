#include "engine/render/art/SpriteShapes.h"

#include "engine/render/art/Font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string_view>

namespace engine {

namespace {

constexpr float kPi = 3.14159265f;

// --- Signed distances in texels (negative inside), y up ---

float Circle(Vector2 p, Vector2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

float RoundedBox(Vector2 p, Vector2 centre, Vector2 half, float radius) {
    Vector2 q = glm::abs(p - centre) - half + radius;
    return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Capsule(Vector2 p, Vector2 a, Vector2 b, float radius) {
    Vector2 pa = p - a, ba = b - a;
    float t = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * t) - radius;
}

// Any simple polygon, its corners in either order.
float Polygon(Vector2 p, std::initializer_list<Vector2> corners) {
    const Vector2* v = corners.begin();
    size_t n = corners.size();
    float distance = glm::dot(p - v[0], p - v[0]);
    float sign = 1;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        Vector2 e = v[j] - v[i], w = p - v[i];
        Vector2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        distance = std::min(distance, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(distance);
}

// Inside where y is above `y`.
float Above(Vector2 p, float y) {
    return y - p.y;
}
float Union(float a, float b) {
    return std::min(a, b);
}
float Cut(float shape, float hole) {
    return std::max(shape, -hole);
}
float Both(float a, float b) {
    return std::max(a, b);
}

Vector2 Turn(Vector2 p, float degrees) {
    float c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// Paints shapes one over another, into premultiplied colour.
class Painter {
public:
    Painter(std::string name, int width, int height)
        : name_(std::move(name)),
          width_(width),
          height_(height),
          texels_(static_cast<size_t>(width) * height) {}

    // Covers what `distance` says is inside with `color`; the edge is one texel soft. Only
    // the texels inside `area` (lower left, upper right; y up) are looked at.
    template <class Distance>
    Painter& Fill(Distance distance, Color color, Vector4 area = Vector4(0, 0, 1e9f, 1e9f)) {
        int x0 = std::max(0, static_cast<int>(area.x)), x1 = std::min(width_, int(area.z) + 1);
        int y0 = std::max(0, static_cast<int>(area.y)), y1 = std::min(height_, int(area.w) + 1);
        for (int y = y0; y < y1; ++y) {
            int row = height_ - 1 - y;
            for (int x = x0; x < x1; ++x) {
                Vector2 p{x + 0.5f, y + 0.5f};
                float cover = std::clamp(0.5f - distance(p), 0.0f, 1.0f) * color.a;
                if (cover <= 0) continue;
                Vector4& texel = texels_[static_cast<size_t>(row) * width_ + x];
                texel = Vector4(color.r, color.g, color.b, 1) * cover + texel * (1 - cover);
            }
        }
        return *this;
    }

    // Covers with `color` by a coverage image of the painter's size (0..1, rows from the top).
    Painter& FillCoverage(const std::vector<float>& coverage, Color color) {
        for (size_t i = 0; i < texels_.size(); ++i) {
            float cover = coverage[i] * color.a;
            texels_[i] = Vector4(color.r, color.g, color.b, 1) * cover + texels_[i] * (1 - cover);
        }
        return *this;
    }

    SpriteImage Finish(Vector4 border = Vector4(0)) const {
        SpriteImage image{name_, width_, height_, {}, border};
        image.rgba.reserve(texels_.size() * 4);
        for (const Vector4& texel : texels_)
            for (int c = 0; c < 4; ++c)
                image.rgba.push_back(
                    static_cast<uint8_t>(std::lround(std::clamp(texel[c], 0.0f, 1.0f) * 255)));
        return image;
    }

    int width() const { return width_; }
    int height() const { return height_; }

private:
    std::string name_;
    int width_, height_;
    std::vector<Vector4> texels_;
};

const Color kWhite{1, 1, 1, 1};
// Detail lines drawn grey, so that the shape's tint still colours them, only darker.
const Color kDetail{0.62f, 0.62f, 0.62f, 1};

// --- The icons: 128 x 128 texels, the shape centred with a small margin ---

SpriteImage DrawCircle() {
    return Painter("circle", 128, 128)
        .Fill(
            [](Vector2 p) {
                return Circle(p, {64, 64}, 62);
            },
            kWhite)
        .Finish();
}

SpriteImage DrawRing() {
    return Painter("ring", 128, 128)
        .Fill([](Vector2 p) { return std::abs(glm::length(p - Vector2(64, 64)) - 52) - 10; },
              kWhite)
        .Finish();
}

// A panel or button shape: the corners stay round however far it stretches.
SpriteImage DrawRounded() {
    constexpr float kRadius = 22;
    constexpr float kBorder = 24;
    return Painter("rounded", 64, 64)
        .Fill(
            [](Vector2 p) {
                return RoundedBox(p, {32, 32}, {32, 32}, kRadius);
            },
            kWhite)
        .Finish(Vector4(kBorder));
}

// The keyboard's focus ring: the edge of `rounded` alone, sliced the same way, so that it fits
// round a button or a panel of any size.
SpriteImage DrawOutline() {
    constexpr float kRadius = 22;
    constexpr float kBorder = 24;
    constexpr float kThickness = 6;  // three canvas units
    return Painter("outline", 64, 64)
        .Fill(
            [](Vector2 p) {
                float outer = RoundedBox(p, {32, 32}, {32, 32}, kRadius);
                float inner =
                    RoundedBox(p, {32, 32}, Vector2(32 - kThickness), kRadius - kThickness);
                return Cut(outer, inner);
            },
            kWhite)
        .Finish(Vector4(kBorder));
}

SpriteImage DrawStar() {
    return Painter("star", 128, 128)
        .Fill(
            [](Vector2 p) {
                std::array<Vector2, 10> v;
                for (int i = 0; i < 10; ++i) {
                    float angle = (90 + 36 * i) * kPi / 180;
                    float radius = i % 2 == 0 ? 62 : 25;
                    v[i] = Vector2(64, 60) + radius * Vector2(std::cos(angle), std::sin(angle));
                }
                return Polygon(p, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]});
            },
            kWhite)
        .Finish();
}

// A cut gem: a flat table on top, the point below, the facets drawn in.
SpriteImage DrawDiamond() {
    auto gem = [](Vector2 p) {
        return Polygon(p, {{36, 108}, {92, 108}, {122, 78}, {64, 8}, {6, 78}});
    };
    auto facets = [gem](Vector2 p) {
        float lines =
            std::min({Capsule(p, {6, 78}, {122, 78}, 1.5f), Capsule(p, {36, 108}, {48, 78}, 1.5f),
                      Capsule(p, {92, 108}, {80, 78}, 1.5f), Capsule(p, {48, 78}, {64, 8}, 1.5f),
                      Capsule(p, {80, 78}, {64, 8}, 1.5f)});
        return Both(lines, gem(p) + 3);
    };
    return Painter("diamond", 128, 128).Fill(gem, kWhite).Fill(facets, kDetail).Finish();
}

SpriteImage DrawHeart() {
    return Painter("heart", 128, 128)
        .Fill(
            [](Vector2 p) {
                float lobes = Union(Circle(p, {40, 84}, 32), Circle(p, {88, 84}, 32));
                return Union(lobes, Polygon(p, {{11, 76}, {64, 90}, {117, 76}, {64, 6}}));
            },
            kWhite)
        .Finish();
}

// A jerrycan: the spout at the top left, the handle cut out at the top right, the cross
// pressed into its side.
SpriteImage DrawFuel() {
    auto can = [](Vector2 p) {
        float body = RoundedBox(p, {70, 58}, {42, 52}, 10);
        float chamfer = Polygon(p, {{20, 84}, {20, 120}, {54, 120}});
        float handle = RoundedBox(p, {86, 96}, {14, 6}, 5);
        float spout = Capsule(p, {40, 104}, {20, 120}, 7);
        return Union(Cut(Cut(body, chamfer), handle), spout);
    };
    auto cross = [](Vector2 p) {
        float lines = Union(Capsule(p, {46, 22}, {94, 74}, 3), Capsule(p, {46, 74}, {94, 22}, 3));
        return Union(lines, std::abs(RoundedBox(p, {70, 48}, {30, 32}, 6)) - 2.5f);
    };
    return Painter("fuel", 128, 128).Fill(can, kWhite).Fill(cross, kDetail).Finish();
}

SpriteImage DrawPause() {
    return Painter("pause", 128, 128)
        .Fill(
            [](Vector2 p) {
                return Union(RoundedBox(p, {40, 64}, {17, 54}, 6),
                             RoundedBox(p, {88, 64}, {17, 54}, 6));
            },
            kWhite)
        .Finish();
}

SpriteImage DrawPlay() {
    return Painter("play", 128, 128)
        .Fill(
            [](Vector2 p) {
                return Polygon(p, {{26, 8}, {26, 120}, {122, 64}});
            },
            kWhite)
        .Finish();
}

// Points right; turn the image for the other ways.
SpriteImage DrawArrow() {
    return Painter("arrow", 128, 128)
        .Fill(
            [](Vector2 p) {
                float shaft = RoundedBox(p, {38, 64}, {32, 14}, 4);
                return Union(shaft, Polygon(p, {{62, 14}, {62, 114}, {124, 64}}));
            },
            kWhite)
        .Finish();
}

SpriteImage DrawLock() {
    auto lock = [](Vector2 p) {
        float body = RoundedBox(p, {64, 42}, {48, 38}, 8);
        float arch = Both(std::abs(Circle(p, {64, 84}, 30)) - 8, Above(p, 84));
        float legs = Union(Capsule(p, {34, 84}, {34, 70}, 8), Capsule(p, {94, 84}, {94, 70}, 8));
        float keyhole = Union(Circle(p, {64, 50}, 10), RoundedBox(p, {64, 32}, {4, 14}, 2));
        return Union(Cut(body, keyhole), Union(arch, legs));
    };
    return Painter("lock", 128, 128).Fill(lock, kWhite).Finish();
}

// --- The fuel dial: a half dial and its needle ---

// The arc's centre is in the middle of the bottom edge, 8 of its 128 texels up: put the
// needle's pivot there. Empty is on the left, full on the right.
SpriteImage DrawDial() {
    const Vector2 centre{128, 8};
    auto half = [centre](Vector2 p, float radius) {
        return Both(Circle(p, centre, radius), Above(p, centre.y));
    };
    auto band = [centre](Vector2 p, float radius, float width, float fromDegrees, float toDegrees) {
        Vector2 d = p - centre;
        float angle = std::atan2(d.y, d.x) * 180 / kPi;
        float arc = std::abs(glm::length(d) - radius) - width;
        float inside = std::max(fromDegrees - angle, angle - toDegrees);
        return Both(arc, Both(inside * glm::length(d) * kPi / 180, Above(p, centre.y)));
    };
    auto ticks = [centre](Vector2 p) {
        float nearest = 1e9f;
        for (int i = 0; i <= 10; ++i) {
            float angle = (180 - 18 * i) * kPi / 180;
            Vector2 direction{std::cos(angle), std::sin(angle)};
            float inner = i % 5 == 0 ? 76 : 86;
            nearest = std::min(
                nearest, Capsule(p, centre + direction * inner, centre + direction * 104.0f, 2.5f));
        }
        return nearest;
    };
    return Painter("dial", 256, 128)
        .Fill([&](Vector2 p) { return half(p, 120); }, {0.08f, 0.12f, 0.22f, 0.8f})
        .Fill([&](Vector2 p) { return band(p, 112, 4, 0, 180); }, kWhite)
        .Fill([&](Vector2 p) { return band(p, 96, 6, 144, 180); }, {0.92f, 0.22f, 0.16f, 1})
        .Fill(ticks, kWhite)
        .Finish();
}

// Points straight up from its hub, whose centre is in the middle, 16 of its 128 texels up:
// the needle's pivot is (0.5, 0.125).
SpriteImage DrawNeedle() {
    return Painter("needle", 32, 128)
        .Fill(
            [](Vector2 p) {
                float blade = Polygon(p, {{10, 16}, {22, 16}, {17, 124}, {15, 124}});
                return Union(blade, Circle(p, {16, 16}, 12));
            },
            kWhite)
        .Fill(
            [](Vector2 p) {
                return Circle(p, {16, 16}, 5);
            },
            kDetail)
        .Finish();
}

// --- The logo: a small plane climbing over the game's name ---

// A top view of the plane, nose up, about 140 texels long, centred on the origin.
float Plane(Vector2 p) {
    float fuselage = Capsule(p, {0, -54}, {0, 52}, 11);
    float wings = Polygon(p, {{-70, 0}, {70, 0}, {64, 16}, {10, 30}, {-10, 30}, {-64, 16}});
    float tail = Polygon(p, {{-28, -58}, {28, -58}, {24, -46}, {-24, -46}});
    return Union(Union(fuselage, wings), tail);
}

void DrawLettering(Painter& painter, const Font& font, std::string_view text) {
    constexpr float kPixels = 84;
    constexpr int kOutline = 5;  // texels of dark edge around the white letters
    int width = painter.width(), height = painter.height();
    std::vector<float> ink(static_cast<size_t>(width) * height, 0);
    std::vector<uint8_t> glyphImage;
    float scale = font.unitsToEm() * kPixels;
    float textWidth = 0;
    for (char c : text)
        textWidth += font.Advance(font.GlyphIndex(c)) * scale;
    float pen = (width - textWidth) * 0.5f;
    int baseline = height - 28;
    for (char c : text) {
        int glyph = font.GlyphIndex(c);
        GlyphBox box = font.Box(glyph, kPixels);
        glyphImage.assign(static_cast<size_t>(std::max(box.width() * box.height(), 0)), 0);
        if (!glyphImage.empty())
            font.Rasterize(glyph, kPixels, box, glyphImage.data(), box.width());
        for (int y = 0; y < box.height(); ++y) {
            for (int x = 0; x < box.width(); ++x) {
                int tx = static_cast<int>(pen) + box.x0 + x, ty = baseline + box.y0 + y;
                if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
                float& texel = ink[static_cast<size_t>(ty) * width + tx];
                texel =
                    std::max(texel, glyphImage[static_cast<size_t>(y) * box.width() + x] / 255.0f);
            }
        }
        pen += font.Advance(glyph) * scale;
    }
    // The outline is the ink grown by a disc, its edge kept soft: each inked texel spreads
    // over its neighbours.
    constexpr int kSide = 2 * kOutline + 1;
    float reach[kSide * kSide];
    for (int dy = -kOutline; dy <= kOutline; ++dy)
        for (int dx = -kOutline; dx <= kOutline; ++dx)
            reach[(dy + kOutline) * kSide + dx + kOutline] =
                std::clamp(kOutline + 0.5f - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
    std::vector<float> outline(ink.size(), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float here = ink[static_cast<size_t>(y) * width + x];
            if (here <= 0) continue;
            for (int dy = std::max(-kOutline, -y); dy <= std::min(kOutline, height - 1 - y); ++dy)
                for (int dx = std::max(-kOutline, -x); dx <= std::min(kOutline, width - 1 - x);
                     ++dx) {
                    float& texel = outline[static_cast<size_t>(y + dy) * width + x + dx];
                    texel = std::max(texel, here * reach[(dy + kOutline) * kSide + dx + kOutline]);
                }
        }
    }
    painter.FillCoverage(outline, {0.08f, 0.16f, 0.36f, 1}).FillCoverage(ink, kWhite);
}

SpriteImage DrawLogo(const Font* lettering) {
    const Vector2 centre{300, 172};
    // The plane climbs to the upper right; `local` is its own frame, nose up.
    auto local = [centre](Vector2 p) { return Turn(p - centre, 30); };
    auto plane = [local](Vector2 p) { return Plane(local(p)); };
    auto cockpit = [local](Vector2 p) { return RoundedBox(local(p), {0, 24}, {5, 9}, 5); };
    auto propeller = [local](Vector2 p) { return RoundedBox(local(p), {0, 64}, {22, 2.5f}, 2.5f); };
    // The trail it leaves, rising from the left to its tail.
    auto trail = [](Vector2 p) {
        float arc = std::abs(Circle(p, {330, -400}, 538)) - 3;
        return Both(arc, Both(p.x - 266, 150 - p.x));
    };
    const Vector4 around(centre.x - 80, centre.y - 80, centre.x + 80, centre.y + 80);
    Painter painter("logo", 512, 256);
    painter.Fill(trail, {1, 1, 1, 0.85f}, {145, 95, 270, 145})
        .Fill(plane, {1.0f, 0.56f, 0.12f, 1}, around)
        .Fill(cockpit, {0.12f, 0.28f, 0.52f, 1}, around)
        .Fill(propeller, {0.2f, 0.2f, 0.22f, 1}, around);
    if (lettering) DrawLettering(painter, *lettering, "SKYLARK");
    return painter.Finish();
}

// A solid block for plain rectangles, so that they batch with sprites.
SpriteImage DrawWhite() {
    return Painter("white", 16, 16).Fill([](Vector2) { return -1.0f; }, kWhite).Finish();
}

}  // namespace

std::vector<SpriteImage> DrawBuiltInSprites(const Font* lettering) {
    std::vector<SpriteImage> sprites;
    sprites.push_back(DrawWhite());
    sprites.push_back(DrawCircle());
    sprites.push_back(DrawRing());
    sprites.push_back(DrawRounded());
    sprites.push_back(DrawOutline());
    sprites.push_back(DrawStar());
    sprites.push_back(DrawDiamond());
    sprites.push_back(DrawHeart());
    sprites.push_back(DrawFuel());
    sprites.push_back(DrawPause());
    sprites.push_back(DrawPlay());
    sprites.push_back(DrawArrow());
    sprites.push_back(DrawLock());
    sprites.push_back(DrawLogo(lettering));
    sprites.push_back(DrawDial());
    sprites.push_back(DrawNeedle());
    return sprites;
}

}  // namespace engine
