#pragma once
// The 3D picture at part of the window's size: while the render scale is under 100 %, the
// cameras draw into a picture of that share of the window's width and height (colour and
// depth), which is then stretched over the whole window with linear filtering, before the
// interface is drawn on top at the window's own size. A software renderer's cost goes with the
// pixels it fills, so half the scale is about a quarter of the scene's pixel work. Internal to
// engine/render.

namespace engine::gl {

struct ScreenTarget {
    unsigned framebuffer = 0;  // 0: the window's own
    int width = 0, height = 0;
};

class ScaledScreen {
public:
    ScaledScreen() = default;
    ~ScaledScreen();
    ScaledScreen(const ScaledScreen&) = delete;
    ScaledScreen& operator=(const ScaledScreen&) = delete;

    // Where this frame's scene is drawn for a window of `width` x `height` at `percent` (50..100;
    // 100 is the window itself, and lets the picture go).
    ScreenTarget Begin(int width, int height, int percent);
    // Stretches the picture over the window (nothing at 100 %).
    void Present(int width, int height);
    bool active() const { return target_.framebuffer != 0; }

private:
    void Free();

    ScreenTarget target_;
    unsigned color_ = 0, depth_ = 0;
    bool inUse_ = false;
};

}  // namespace engine::gl
