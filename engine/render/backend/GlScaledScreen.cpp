/*
 * Keeps one off-screen framebuffer from frame to frame and rebuilds it only when the size asked
 * for changes. Begin has to run before Present in a frame, as Present goes by the size and the
 * in-use mark that Begin left.
 */
#include "engine/render/backend/GlScaledScreen.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace engine::gl {

ScaledScreen::~ScaledScreen() {
    Free();
}

// A reused picture is returned without being bound, so the caller binds the framebuffer it gets.
ScreenTarget ScaledScreen::Begin(int width, int height, int percent) {
    percent = std::clamp(percent, 1, 100);
    inUse_ = percent < 100;
    if (!inUse_) {
        Free();
        return {0, width, height};
    }
    // A 1281 x 720 window at 50 percent gives 641 x 360, as 640.5 rounds up; the minimum of 1
    // keeps a zero-sized window from asking for empty storage.
    int w = std::max(1, static_cast<int>(std::lround(width * percent / 100.0)));
    int h = std::max(1, static_cast<int>(std::lround(height * percent / 100.0)));
    if (target_.framebuffer && target_.width == w && target_.height == h) return target_;
    Free();
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &target_.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    target_.width = w;
    target_.height = h;
    return target_;
}

void ScaledScreen::Present(int width, int height) {
    if (!inUse_ || !target_.framebuffer) return;
    // The scissor test clips blits too, so a rectangle left on would cut the stretched picture.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, target_.width, target_.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ScaledScreen::Free() {
    if (target_.framebuffer) glDeleteFramebuffers(1, &target_.framebuffer);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed names make a second Free do nothing and Begin build afresh.
    target_ = {};
    color_ = depth_ = 0;
}

}  // namespace engine::gl
