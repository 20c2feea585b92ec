/*
 * Averages an RGBA image down by halves on the CPU and hands each level to the texture that is
 * bound. A level is made from the one before it, not from the full image, so the rounding carries
 * down the chain.
 */
#include "engine/render/backend/GlMipmaps.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine {

std::vector<uint8_t> HalfSizeRgba(const std::vector<uint8_t>& pixels, int width, int height) {
    int halfWidth = std::max(1, width / 2), halfHeight = std::max(1, height / 2);
    std::vector<uint8_t> smaller(static_cast<size_t>(halfWidth) * halfHeight * 4);
    for (int y = 0; y < halfHeight; ++y) {
        for (int x = 0; x < halfWidth; ++x) {
            // The clamps act only on a side of 1, whose single row or column is then read twice.
            int x0 = std::min(x * 2, width - 1), x1 = std::min(x * 2 + 1, width - 1);
            int y0 = std::min(y * 2, height - 1), y1 = std::min(y * 2 + 1, height - 1);
            for (int channel = 0; channel < 4; ++channel) {
                auto at = [&](int px, int py) {
                    return pixels[(static_cast<size_t>(py) * width + px) * 4 + channel];
                };
                // Adding 2 rounds to the nearest: a sum of 6 gives 2, not 1.
                int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                smaller[(static_cast<size_t>(y) * halfWidth + x) * 4 + channel] =
                    static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return smaller;
}

void UploadRgbaWithMipmaps(int width, int height, std::vector<uint8_t> pixels) {
    for (int level = 0;; ++level) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        // A 4 x 1 image goes up as 4 x 1, 2 x 1 and 1 x 1.
        if (width == 1 && height == 1) break;
        pixels = HalfSizeRgba(pixels, width, height);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    }
}

}  // namespace engine
