#include "engine/render/SpriteAtlas.h"

#include "engine/render/SpriteShapes.h"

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
        frames_.push_back(std::move(frame));
    }
}

const SpriteFrame* SpriteAtlas::Find(std::string_view name) const {
    for (const SpriteFrame& frame : frames_)
        if (frame.name == name) return &frame;
    return nullptr;
}

}  // namespace engine
