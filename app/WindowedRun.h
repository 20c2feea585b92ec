#pragma once

#include "engine/render/backend/GlRenderer.h"

#include <string>

namespace app {

class Runtime;

struct WindowedOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // With a screenshot asked for, the run is on the simulated clock (one frame every 1/60 s),
    // so the picture at a given time is always the same; it ends once the picture is taken.
    std::string screenshot;
    double screenshotAt = 0;
    // Quit after this many seconds (0: run until the window closes).
    double seconds = 0;
    // "full", "light" (no bloom), or "auto": light for a live window on a software renderer,
    // where the bloom would cost as much as the rest of the frame; full everywhere else. Empty:
    // the player's options say, and may change it while the game runs.
    std::string effects;
};

// The effects quality "auto" picks; unknown names are refused by the command line.
// An empty name is the options' choice (engine::DisplaySettings).
engine::EffectsQuality ChooseEffectsQuality(const std::string& effects, bool softwareRenderer,
                                            bool takingScreenshot);

// Opens the window, draws the game into it and runs until it is closed. The runtime is started
// (first scene loaded) once the renderer is in place. Returns the exit code.
int RunWindowed(Runtime& runtime, const WindowedOptions& options);

}  // namespace app
