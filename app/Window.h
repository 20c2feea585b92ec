#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0 where core
// is refused), its events, and showing each drawn frame.
//
//     app::Window::UseOffscreenVideoWhenNoDisplay();   // screenshots on a machine with no X
//     std::string error;
//     auto window = app::Window::Open({.width = 1280, .height = 720}, error);
//     if (!window) { print error; exit 1; }
//     window->onResized = [&](int w, int h) { renderer.SetFramebufferSize(w, h); };
//     while (!window->closeRequested()) {
//         window->PumpEvents([&](const SDL_Event& event) { input.HandleSdlEvent(event); });
//         engine.Frame(dt);
//         window->SwapBuffers();
//     }

#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>

namespace app {

struct WindowOptions {
    int width = 1280;  // in screen coordinates
    int height = 720;
    std::string title = "Skylark";
    bool hidden = false;  // opened but never shown (tests, screenshots)
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    // Asks for OpenGL ES 3.0 first, as on a phone (desktop OpenGL 3.3 core is then the fallback).
    bool preferOpenGlEs = false;
};

class Window {
public:
    using EventHandler = std::function<void(const SDL_Event&)>;

    // Opens the window with its GL context current. Null, with the reason in `error`, when
    // there is no video device, no such driver or no suitable OpenGL.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    // With no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY) and no video
    // driver chosen in SDL_VIDEODRIVER, chooses SDL's offscreen driver, which draws with EGL and
    // needs no X server. True when it did.
    static bool UseOffscreenVideoWhenNoDisplay();
    // Keeps a software renderer (Mesa's llvmpipe) to one drawing thread beside the game's: the
    // light frame fits that at 60 Hz, and a thread for every core spends more CPU on the same
    // frame rate. Call before the first window opens. LP_NUM_THREADS set by the player is
    // kept, and a GPU's driver does not read it. True when it set it.
    static bool KeepSoftwareRendererToOneThread();
    // Leaves out llvmpipe's linear path, which it takes for simple blended draws such as the
    // interface's and which draws those slower than its general path does (about 1 ms of a
    // 1280 x 720 frame on one thread). Call before the first window opens. LP_PERF set by the
    // player is kept. True when it set it.
    static bool LeaveOutSoftwareRendererLinearPath();

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Takes every waiting event off SDL's queue. The window notes closing, focus and size
    // first (calling onFocusChanged and onResized), then hands the event to `handler`.
    void PumpEvents(const EventHandler& handler = {});
    std::function<void(bool focused)> onFocusChanged;
    // The new drawable size in pixels, once for each change.
    std::function<void(int width, int height)> onResized;

    // Set by the window's close button or a quit request (SDL_QUIT); stays set until cleared.
    bool closeRequested() const { return closeRequested_; }
    void ClearCloseRequest() { closeRequested_ = false; }
    bool focused() const { return focused_; }

    // The size of the default framebuffer in pixels (larger than the window on high-DPI).
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }

    // Fullscreen at the desktop's resolution, or back to a window. False (nothing changed)
    // when the video driver refuses.
    bool SetFullscreen(bool fullscreen);
    bool ToggleFullscreen() { return SetFullscreen(!fullscreen_); }
    bool fullscreen() const { return fullscreen_; }

    // False when the driver cannot change the swap interval or its swap does not wait for it;
    // vsync() then stays false.
    bool SetVsync(bool on);
    bool vsync() const { return vsync_; }

    // Shows the frame drawn since the last swap.
    void SwapBuffers();

    // The OpenGL flavour the context got, as "OpenGL 3.3 core" or "OpenGL ES 3.0".
    const std::string& contextDescription() const { return contextDescription_; }
    const char* videoDriver() const;
    SDL_Window* sdlWindow() const { return window_; }

private:
    Window() = default;
    bool CreateContext(std::string& error);
    void NoteWindowEvent(const SDL_WindowEvent& event);
    void RefreshDrawableSize();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoInitialised_ = false;
    bool closeRequested_ = false;
    bool focused_ = false;
    bool fullscreen_ = false;
    bool vsync_ = false;
    int windowedWidth_ = 0, windowedHeight_ = 0;  // the size to go back to from fullscreen
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    std::string contextDescription_;
};

}  // namespace app
