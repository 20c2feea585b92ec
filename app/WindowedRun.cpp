#include "app/WindowedRun.h"

#include "app/FramePacer.h"
#include "app/MessageBoxAlert.h"
#include "app/Runtime.h"
#include "app/Window.h"

#include "game/Game.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/DisplaySettings.h"
#include "engine/render/backend/GlRenderer.h"
#include "engine/render/backend/ProgramCache.h"
#include "engine/render/backend/UiRenderer.h"
#include "engine/store/StorePaths.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace app {

namespace {

constexpr double kScreenshotFrameSeconds = 1.0 / 60.0;
// The refresh rate of a display that does not say.
constexpr int kUsualRefreshRate = 60;

// Controllers and motion sensors, where the machine has them.
class InputDevices {
public:
    explicit InputDevices(engine::InputSystem& input) : input_(input) {
        opened_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) == 0;
        if (opened_) input_.OpenDevices();
    }
    ~InputDevices() {
        if (!opened_) return;
        input_.CloseDevices();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    }

private:
    engine::InputSystem& input_;
    bool opened_ = false;
};

bool IsFullscreenKey(const SDL_Event& event) {
    return event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat;
}

void DescribeDrawing(const engine::GlRenderer& renderer, bool oneDrawingThread, bool noLinearPath) {
    bool light = renderer.effectsQuality() == engine::EffectsQuality::Light;
    engine::Log::Info(
        "Drawing with " + renderer.rendererName() +
        (renderer.softwareRenderer() ? " (a software renderer)" : "") +
        (light ? ": light effects, no bloom (--effects full draws it)" : ": full effects"));
    if (oneDrawingThread && renderer.softwareRenderer())
        engine::Log::Info("The software renderer draws on one thread (LP_NUM_THREADS sets more)");
    if (noLinearPath && renderer.softwareRenderer())
        engine::Log::Info("The software renderer leaves out its linear path (LP_PERF sets it)");
}

// Compiled shader programs are kept between runs: a start that finds them all never runs the
// shader compiler, which on a software renderer sets up megabytes for itself on first use.
std::filesystem::path KeepShaderPrograms() {
    std::filesystem::path cache = engine::CacheFolder();
    std::filesystem::path folder = cache.empty() ? cache : cache / "programs";
    engine::KeepShaderProgramsIn(folder);
    return folder;
}

void DescribeShaderPrograms(const std::filesystem::path& folder) {
    if (folder.empty()) return;
    engine::ProgramCacheCounts counts = engine::ProgramCacheCountsSoFar();
    engine::Log::Info("Shader programs: " + std::to_string(counts.loaded) + " loaded from " +
                      folder.string() + ", " + std::to_string(counts.compiled) + " compiled");
}

// The effects asked for: the command line's, else the options'.
std::string EffectsWanted(const std::string& commandLine) {
    if (!commandLine.empty()) return commandLine;
    switch (engine::DisplaySettings::Current().effects) {
        case engine::EffectsChoice::Full:
            return "full";
        case engine::EffectsChoice::Light:
            return "light";
        case engine::EffectsChoice::Auto:
            break;
    }
    return "auto";
}

int RefreshRate(const Window& window) {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window.sdlWindow());
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0)
        return kUsualRefreshRate;
    return mode.refresh_rate;
}

// The options that a running window takes up between frames: fullscreen, vsync and the frame
// rate it is paced to (the frame cap; the display's refresh for none). Vsync holds a window to
// the display's refresh by itself, so frames are paced only when it is off or refused, or when
// the cap is under the refresh.
class DisplayOptions {
public:
    explicit DisplayOptions(Window& window) : window_(window), refresh_(RefreshRate(window)) {
        applied_ = engine::DisplaySettings::Current();
        applied_.fullscreen = window.fullscreen();
    }

    void TakeUp() {
        const engine::DisplaySettings& wanted = engine::DisplaySettings::Current();
        if (wanted.fullscreen != applied_.fullscreen) {
            window_.SetFullscreen(wanted.fullscreen);
            refresh_ = RefreshRate(window_);
        }
        if (wanted.vsync != applied_.vsync) window_.SetVsync(wanted.vsync);
        applied_ = wanted;
    }

    // Seconds between frames the pacer keeps to, or 0 to leave it to vsync.
    double FramePeriod() const {
        int cap = engine::Application::targetFrameRate();
        int rate = cap > 0 ? cap : refresh_;
        if (window_.vsync() && rate >= refresh_ - 1) return 0;
        return 1.0 / rate;
    }

private:
    Window& window_;
    engine::DisplaySettings applied_;
    int refresh_;
};

}  // namespace

engine::EffectsQuality ChooseEffectsQuality(const std::string& effects, bool softwareRenderer,
                                            bool takingScreenshot) {
    if (effects.empty())
        return ChooseEffectsQuality(EffectsWanted(effects), softwareRenderer, takingScreenshot);
    if (effects == "full") return engine::EffectsQuality::Full;
    if (effects == "light") return engine::EffectsQuality::Light;
    // A screenshot is not drawn against the clock: it always shows every effect.
    bool live = !takingScreenshot;
    return softwareRenderer && live ? engine::EffectsQuality::Light : engine::EffectsQuality::Full;
}

int RunWindowed(Runtime& runtime, const WindowedOptions& options) {
    bool takingScreenshot = !options.screenshot.empty();
    Window::UseOffscreenVideoWhenNoDisplay();
    // Full effects on a software renderer need every thread it has; screenshots are not timed.
    bool lightFrames = EffectsWanted(options.effects) != "full" && !takingScreenshot;
    bool oneDrawingThread = lightFrames && Window::KeepSoftwareRendererToOneThread();
    bool noLinearPath = lightFrames && Window::LeaveOutSoftwareRendererLinearPath();
    WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    // --fullscreen holds for the run, as the options' choice would (it is not stored).
    if (options.fullscreen && !takingScreenshot)
        engine::DisplaySettings::Current().fullscreen = true;
    windowOptions.fullscreen =
        options.fullscreen || (engine::DisplaySettings::Current().fullscreen && !takingScreenshot);
    windowOptions.hidden = takingScreenshot;
    windowOptions.vsync = !takingScreenshot && engine::DisplaySettings::Current().vsync;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(windowOptions, error);
    if (!window) {
        std::fprintf(stderr, "skylark: cannot open the window: %s\n", error.c_str());
        return 1;
    }
    std::filesystem::path programFolder = KeepShaderPrograms();
    engine::GlRenderer renderer;
    engine::UiRenderer interface;
    if (!renderer.Initialize(error) || !interface.Initialize(error)) {
        std::fprintf(stderr, "skylark: cannot draw: %s\n", error.c_str());
        return 1;
    }
    DescribeShaderPrograms(programFolder);
    renderer.SetEffectsQuality(
        ChooseEffectsQuality(options.effects, renderer.softwareRenderer(), takingScreenshot));
    DescribeDrawing(renderer, oneDrawingThread, noLinearPath);
    engine::Engine& engine = runtime.engine();
    engine::InputSystem& input = runtime.input();
    InputDevices devices(input);
    auto resize = [&](int width, int height) {
        renderer.SetFramebufferSize(width, height);
        interface.SetFramebufferSize(width, height);
        input.SetScreenSize(width, height);
    };
    resize(window->drawableWidth(), window->drawableHeight());
    window->onResized = resize;
    // A level pauses itself when the player switches away from the window.
    window->onFocusChanged = [](bool focused) {
        if (!focused) Skylark::PauseOnFocusLoss();
    };
    engine.AddModule(renderer);
    engine.AddModule(interface);  // drawn over the scene
    // Screenshots never stop for a dialog; a player's window shows the real one.
    if (!takingScreenshot)
        runtime.platform().ReplaceAlert(std::make_unique<MessageBoxAlert>(window->sdlWindow()));

    int exitCode = 0;
    try {
        runtime.Start();
    } catch (const StartupError& e) {
        std::fprintf(stderr, "skylark: %s\n", e.what());
        exitCode = 1;
    }
    DisplayOptions display(*window);
    double pacedPeriod = 0;
    FramePacer pacer(FramePacer::Clock::duration(0));
    auto last = std::chrono::steady_clock::now();
    while (exitCode == 0 && !window->closeRequested() && !engine.quitRequested()) {
        window->PumpEvents([&](const SDL_Event& event) {
            if (IsFullscreenKey(event)) Skylark::ToggleFullscreen();
            input.HandleSdlEvent(event);
        });
        double seconds = kScreenshotFrameSeconds;
        if (!takingScreenshot) {
            auto now = std::chrono::steady_clock::now();
            seconds = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        runtime.Frame(seconds);
        if (options.seconds > 0 && engine.clock().realtimeSinceStartup() >= options.seconds) break;
        if (takingScreenshot &&
            engine.clock().realtimeSinceStartup() + 1e-9 >= options.screenshotAt) {
            if (!renderer.SaveScreenshot(options.screenshot, error)) {
                std::fprintf(stderr, "skylark: screenshot not written: %s\n", error.c_str());
                exitCode = 1;
            }
            break;
        }
        window->SwapBuffers();
        if (takingScreenshot) continue;
        // The options the player changed in this frame, for the next one.
        display.TakeUp();
        renderer.SetEffectsQuality(
            ChooseEffectsQuality(options.effects, renderer.softwareRenderer(), false));
        // A frame that came in early waits for its turn instead of spinning a core.
        double period = display.FramePeriod();
        if (period != pacedPeriod) {
            pacedPeriod = period;
            pacer = FramePacer(std::chrono::duration_cast<FramePacer::Clock::duration>(
                std::chrono::duration<double>(period)));
        }
        if (period > 0) std::this_thread::sleep_until(pacer.NextDue(FramePacer::Clock::now()));
    }
    engine.RemoveModule(interface);
    engine.RemoveModule(renderer);
    // A game that cannot get past its startup scene says why in the window, not only on the
    // terminal a player may never see.
    if (!runtime.startupFailure().empty() && !takingScreenshot)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Skylark cannot start",
                                 runtime.startupFailure().c_str(), window->sdlWindow());
    // A player who closes the game while another program holds the store is told, in the
    // window, what could not be kept.
    std::string lost = runtime.EndSession();
    if (!lost.empty()) {
        std::fprintf(stderr, "skylark: %s\n", lost.c_str());
        if (!takingScreenshot)
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Skylark: progress not saved",
                                     lost.c_str(), window->sdlWindow());
        exitCode = 1;
    }
    // The message box belongs to the window, which goes now.
    runtime.platform().ReplaceAlert(std::make_unique<engine::AlertDialog>());
    return exitCode;
}

}  // namespace app
