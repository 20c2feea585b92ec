// Reading the drawn frame back: for tests and for screenshots.

#include "engine/render/backend/GlRenderer.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

namespace engine {

// Copies the window's back buffer into a tightly packed RGB image with its top row first, and can
// write that image as a PNG. Pixels are looked up by row, then column: with a width of 4, x 1 and
// y 2 start at byte 27. Coordinates must lie inside the image.
Rgb RgbImage::At(int x, int y) const {
    size_t offset = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[offset], rgb[offset + 1], rgb[offset + 2]};
}

// Call it after drawing and before the buffers are swapped, as a swap leaves the back buffer's
// contents undefined. On failure the image is left untouched.
bool GlRenderer::ReadPixels(RgbImage& image, std::string& error) const {
    if (!gl_) {
        error = "The renderer has not been initialised.";
        return false;
    }
    if (width_ == 0 || height_ == 0) {
        error = "The framebuffer size has not been set.";
        return false;
    }
    // RGBA bytes are the one format every GL and GL ES implementation reads back.
    std::vector<uint8_t> rgba(static_cast<size_t>(width_) * height_ * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Errors stay recorded until read, so one left by an earlier GL call also ends up here.
    if (GLenum failure = glGetError(); failure != GL_NO_ERROR) {
        error = "Reading the framebuffer failed with OpenGL error " + std::to_string(failure) + ".";
        return false;
    }
    image.width = width_;
    image.height = height_;
    image.rgb.resize(static_cast<size_t>(width_) * height_ * 3);
    // GL's rows start at the bottom of the screen.
    for (int y = 0; y < height_; ++y) {
        // With a height of 3, image row 0 comes from GL's row 2.
        const uint8_t* from = &rgba[static_cast<size_t>(height_ - 1 - y) * width_ * 4];
        uint8_t* to = &image.rgb[static_cast<size_t>(y) * width_ * 3];
        for (int x = 0; x < width_; ++x) {
            to[x * 3 + 0] = from[x * 4 + 0];
            to[x * 3 + 1] = from[x * 4 + 1];
            to[x * 3 + 2] = from[x * 4 + 2];
        }
    }
    return true;
}

bool GlRenderer::SaveScreenshot(const std::string& path, std::string& error) const {
    RgbImage image;
    if (!ReadPixels(image, error)) return false;
    if (!stbi_write_png(path.c_str(), image.width, image.height, 3, image.rgb.data(),
                        image.width * 3)) {
        error = "Cannot write the screenshot \"" + path + "\".";
        return false;
    }
    return true;
}

}  // namespace engine
