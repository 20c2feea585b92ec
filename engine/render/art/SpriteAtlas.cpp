#include "engine/render/art/SpriteAtlas.h"

#include "engine/render/art/SpriteShapes.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace engine {

namespace {

// Empty texels between sprites, so that the smaller mipmap levels keep them apart.
constexpr int kPadding = 8;

// The middle of a sliced sprite, and the texel round it that filtering reaches into, all opaque
// white: it is then drawn as a plain colour.
bool MiddleIsWhite(const SpriteImage& image) {
    if (image.border == Vector4(0)) return false;
    int left = std::max(0, static_cast<int>(image.border.x) - 1);
    int right = std::min(image.width, image.width - static_cast<int>(image.border.z) + 1);
    int top = std::max(0, static_cast<int>(image.border.w) - 1);  // rows run from the top
    int bottom = std::min(image.height, image.height - static_cast<int>(image.border.y) + 1);
    if (left >= right || top >= bottom) return false;
    for (int row = top; row < bottom; ++row)
        for (int column = left; column < right; ++column)
            for (int channel = 0; channel < 4; ++channel)
                if (image.rgba[(static_cast<size_t>(row) * image.width + column) * 4 + channel] !=
                    255)
                    return false;
    return true;
}

// The largest square about the middle of the sprite of opaque white or of clear texels; a
// quad over `core` reads only texels inside it (see the filtering note in Pack).
void FindCore(const SpriteImage& image, SpriteFrame& frame) {
    if (image.border != Vector4(0) || image.width < 8 || image.height < 8) return;
    auto texel = [&](int x, int y) {
        const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
        bool white = p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255;
        bool clear = p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0;
        return white ? 1 : clear ? 2 : 0;
    };
    int midX = image.width / 2, midY = image.height / 2;
    int kind = texel(midX, midY);
    if (kind == 0) return;
    auto sameIn = [&](int half) {
        for (int y = midY - half; y < midY + half; ++y)
            for (int x = midX - half; x < midX + half; ++x)
                if (texel(x, y) != kind) return false;
        return true;
    };
    int half = 1;
    while (midX - half - 1 >= 0 && midY - half - 1 >= 0 && midX + half + 1 <= image.width &&
           midY + half + 1 <= image.height && sameIn(half + 1))
        ++half;
    if (!sameIn(half) || half < 2) return;
    // Texels first..last on each axis; a point at fraction f reads texels floor(f (n - 1)) and
    // the next, so the quad spans first / (n - 1) to (last - 1) / (n - 1).
    auto span = [](int first, int last, int n) {
        return Vector2(static_cast<float>(first), static_cast<float>(last - 1)) /
               static_cast<float>(n - 1);
    };
    Vector2 x = span(midX - half, midX + half - 1, image.width);
    Vector2 y = span(image.height - (midY + half), image.height - 1 - (midY - half), image.height);
    frame.core = {x.x, y.x, x.y, y.y};
    frame.clearCore = kind == 2;
}

}  // namespace

SpriteAtlas::SpriteAtlas() = default;
SpriteAtlas::~SpriteAtlas() = default;

void SpriteAtlas::Build(const Font* lettering) {
    std::vector<SpriteImage> images = DrawBuiltInSprites(lettering);
    Pack(images);
    frames_.front().uniform = true;  // the white block
}

// Rows of sprites, the tallest first.
void SpriteAtlas::Pack(const std::vector<SpriteImage>& images) {
    std::vector<size_t> order(images.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return images[a].height > images[b].height; });
    struct Placement {
        int x = 0, y = 0;
    };
    std::vector<Placement> placements(images.size());
    int x = kPadding, y = kPadding, rowHeight = 0;
    for (size_t index : order) {
        const SpriteImage& image = images[index];
        if (x + image.width + kPadding > kWidth) {
            x = kPadding;
            y += rowHeight + kPadding;
            rowHeight = 0;
        }
        placements[index] = {x, y};
        x += image.width + kPadding;
        rowHeight = std::max(rowHeight, image.height);
    }
    height_ = (y + rowHeight + kPadding + 63) / 64 * 64;
    pixels_.assign(static_cast<size_t>(kWidth) * height_ * 4, 0);

    frames_.clear();
    for (size_t i = 0; i < images.size(); ++i) {
        const SpriteImage& image = images[i];
        const Placement& at = placements[i];
        for (int row = 0; row < image.height; ++row)
            std::memcpy(&pixels_[(static_cast<size_t>(at.y + row) * kWidth + at.x) * 4],
                        &image.rgba[static_cast<size_t>(row) * image.width * 4],
                        static_cast<size_t>(image.width) * 4);
        // Half a texel in from the edges, so that filtering never reads the padding.
        float w = static_cast<float>(kWidth), h = static_cast<float>(height_);
        SpriteFrame frame;
        frame.name = image.name;
        frame.uvMin = {(at.x + 0.5f) / w, (at.y + image.height - 0.5f) / h};
        frame.uvMax = {(at.x + image.width - 0.5f) / w, (at.y + 0.5f) / h};
        frame.size = {static_cast<float>(image.width), static_cast<float>(image.height)};
        frame.border = image.border;
        frame.whiteMiddle = MiddleIsWhite(image);
        FindCore(image, frame);
        frames_.push_back(std::move(frame));
    }
}

const SpriteFrame* SpriteAtlas::Find(std::string_view name) const {
    for (const SpriteFrame& frame : frames_)
        if (frame.name == name) return &frame;
    return nullptr;
}

}  // namespace engine
