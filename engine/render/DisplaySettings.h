#pragma once
// How the game is shown, as the player's options set it: how much of the image effects is
// drawn, the size of the 3D picture against the window, the frame rate, vsync, fullscreen and
// the frame-rate counter. Process-wide and back to these defaults with every engine; the
// renderer reads the effects and the scale each frame, the window the rest (app/WindowedRun).
// The frame cap itself is Application::targetFrameRate (engine/core/Engine.h).

namespace engine {

enum class EffectsChoice {
    Auto,  // light on a software renderer in a live window, full everywhere else
    Full,
    Light,  // no bloom
};

struct DisplaySettings {
    static constexpr int kMinRenderScale = 50;
    static constexpr int kMaxRenderScale = 100;

    EffectsChoice effects = EffectsChoice::Auto;
    // The 3D picture is drawn at this percentage of the window's width and height (50..100)
    // and stretched over it; the interface is always drawn at the window's own size.
    int renderScalePercent = kMaxRenderScale;
    bool vsync = true;
    bool fullscreen = false;
    bool frameRateCounter = false;

    // The settings in force; change them between frames.
    static DisplaySettings& Current();
};

}  // namespace engine
