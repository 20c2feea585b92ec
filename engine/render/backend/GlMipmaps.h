#pragma once
// Uploads an RGBA image with its mipmap chain averaged on the CPU: a software driver builds
// mipmaps by compiling a shader of its own, which costs a large part of a second at start-up.

#include <cstdint>
#include <vector>

namespace engine {

// Into the texture bound to GL_TEXTURE_2D; the image is width x height, 4 bytes a pixel.
void UploadRgbaWithMipmaps(int width, int height, std::vector<uint8_t> pixels);

// The image at half size in each direction (at least 1), each pixel the mean of the 2 x 2
// (or fewer, at an odd edge) it covers.
std::vector<uint8_t> HalfSizeRgba(const std::vector<uint8_t>& pixels, int width, int height);

}  // namespace engine
