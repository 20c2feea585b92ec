#include "app/Window.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace app {

namespace {

struct ContextFlavour {
    int profile;
    int major;
    int minor;
    const char* description;
};

// The renderer's shaders are written for both.
constexpr ContextFlavour kFlavours[] = {
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"},
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
};

bool IsSet(const char* variable) {
    const char* value = SDL_getenv(variable);
    return value && *value;
}

std::string SdlError() {
    const char* text = SDL_GetError();
    return text && *text ? text : "no reason given";
}

}  // namespace

bool Window::UseOffscreenVideoWhenNoDisplay() {
#if defined(__unix__) && !defined(__APPLE__)
    if (IsSet("SDL_VIDEODRIVER") || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY")) return false;
    return SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1) == 0;
#else
    return false;  // these platforms always have a display of their own
#endif
}

bool Window::KeepSoftwareRendererToOneThread() {
    if (IsSet("LP_NUM_THREADS")) return false;
    return SDL_setenv("LP_NUM_THREADS", "1", 1) == 0;
}

bool Window::LeaveOutSoftwareRendererLinearPath() {
    if (IsSet("LP_PERF")) return false;
    return SDL_setenv("LP_PERF", "no_linear", 1) == 0;
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    std::unique_ptr<Window> window(new Window());
    SDL_ClearError();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        const char* driver = SDL_getenv("SDL_VIDEODRIVER");
        error = "Cannot open a window: no video device (" + SdlError() +
                (driver && *driver ? std::string(", SDL_VIDEODRIVER=") + driver : "") + ").";
        return nullptr;
    }
    window->videoInitialised_ = true;

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    std::string failures;
    ContextFlavour flavours[] = {kFlavours[0], kFlavours[1]};
    if (options.preferOpenGlEs) std::swap(flavours[0], flavours[1]);
    for (const ContextFlavour& flavour : flavours) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, flavour.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, flavour.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, flavour.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_ClearError();
        // The context's kind decides the window's pixel format, so each try gets a new window.
        window->window_ =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(options.width, 1), std::max(options.height, 1), flags);
        if (window->window_) window->context_ = SDL_GL_CreateContext(window->window_);
        if (window->context_) {
            window->contextDescription_ = flavour.description;
            break;
        }
        failures +=
            std::string(failures.empty() ? "" : "; ") + flavour.description + ": " + SdlError();
        if (window->window_) SDL_DestroyWindow(window->window_);
        window->window_ = nullptr;
    }
    if (!window->context_) {
        error = "Cannot open a window with OpenGL on video driver \"" +
                std::string(window->videoDriver()) + "\" (" + failures + ").";
        return nullptr;
    }

    window->SetVsync(options.vsync);
    if (options.fullscreen) window->SetFullscreen(true);
    SDL_GL_GetDrawableSize(window->window_, &window->drawableWidth_, &window->drawableHeight_);
    window->focused_ = (SDL_GetWindowFlags(window->window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
    return window;
}

namespace {
int KeepLoaded(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name && *info->dlpi_name)
        if (void* handle = dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE))
            dlclose(handle);
    return 0;
}
}  // namespace

Window::~Window() {
    // The GL driver makes a one-time allocation it never frees, and SDL unloads the driver
    // with the window; kept loaded until the process ends, the allocation stays reachable.
    dl_iterate_phdr(KeepLoaded, nullptr);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::PumpEvents(const EventHandler& handler) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) closeRequested_ = true;
        if (event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(window_))
            NoteWindowEvent(event.window);
        if (handler) handler(event);
    }
}

void Window::NoteWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            closeRequested_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: {
            bool focused = event.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            if (focused == focused_) break;
            focused_ = focused;
            if (onFocusChanged) onFocusChanged(focused_);
            break;
        }
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            RefreshDrawableSize();
            break;
        default:
            break;
    }
}

void Window::RefreshDrawableSize() {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    if (width == drawableWidth_ && height == drawableHeight_) return;
    drawableWidth_ = width;
    drawableHeight_ = height;
    if (onResized) onResized(width, height);
}

bool Window::SetFullscreen(bool fullscreen) {
    if (fullscreen && !fullscreen_) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return false;
    // With no window manager on X nothing carries the request out, yet SDL takes the window to
    // have had the desktop's size since, and keeps it on the way back; asking for the windowed
    // size again makes SDL's size the window's own. With a manager it is the size already.
    if (!fullscreen && fullscreen_ && windowedWidth_ > 0)
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    fullscreen_ = fullscreen;
    return true;
}

bool Window::SetVsync(bool on) {
    // The offscreen driver takes a swap interval, but its swap never waits for one: frames
    // there are paced by the caller, as where vsync is refused.
    if (on && std::strcmp(videoDriver(), "offscreen") == 0) {
        SDL_GL_SetSwapInterval(0);
        vsync_ = false;
        return false;
    }
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) return false;
    vsync_ = on;
    return true;
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

const char* Window::videoDriver() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver ? driver : "none";
}

}  // namespace app
