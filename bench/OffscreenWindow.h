#pragma once
// A hidden 1280 x 720 window on SDL's offscreen driver, with the scene and interface renderers
// drawing a runtime's frames into it. They leave the runtime's engine when the window closes.

#include "app/Runtime.h"
#include "app/Window.h"

#include "engine/render/backend/GlRenderer.h"
#include "engine/render/backend/UiRenderer.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace bench {

// The bare window, hidden, 1280 x 720, unpaced; none with `error` set when it cannot open.
inline std::unique_ptr<app::Window> OpenOffscreenWindow(std::string& error) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    app::WindowOptions options;
    options.width = 1280;
    options.height = 720;
    options.hidden = true;
    options.vsync = false;
    return app::Window::Open(options, error);
}

class OffscreenWindow {
public:
    explicit OffscreenWindow(app::Runtime& runtime) : runtime_(runtime) {
        window_ = OpenOffscreenWindow(error_);
        if (!window_ || !renderer_.Initialize(error_) || !interface_.Initialize(error_)) return;
        int width = window_->drawableWidth(), height = window_->drawableHeight();
        renderer_.SetFramebufferSize(width, height);
        interface_.SetFramebufferSize(width, height);
        runtime.input().SetScreenSize(width, height);
        runtime.engine().AddModule(renderer_);
        runtime.engine().AddModule(interface_);  // drawn over the scene
        attached_ = true;
    }
    ~OffscreenWindow() {
        if (!attached_) return;
        runtime_.engine().RemoveModule(interface_);
        runtime_.engine().RemoveModule(renderer_);
    }
    OffscreenWindow(const OffscreenWindow&) = delete;
    OffscreenWindow& operator=(const OffscreenWindow&) = delete;

    // False, with error() saying why, when the window or its drawing could not be set up.
    bool ready() const { return attached_; }
    const std::string& error() const { return error_; }

    void SwapBuffers() { window_->SwapBuffers(); }
    // Waits for the frame to be drawn.
    void Finish() const { renderer_.Finish(); }
    engine::GlRenderer& renderer() { return renderer_; }

private:
    app::Runtime& runtime_;
    std::string error_;
    // Declared first so that it closes last: the renderers free their GL objects in its context.
    std::unique_ptr<app::Window> window_;
    engine::GlRenderer renderer_;
    engine::UiRenderer interface_;
    bool attached_ = false;
};

}  // namespace bench
