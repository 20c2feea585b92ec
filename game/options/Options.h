#pragma once
// The player's options: graphics, sound and language, each kept in the store under a key of its
// own and in force at once. Read from the store when the game starts, before its first frame: a
// value out of range (a damaged or hand-edited store) falls back to its default with one log
// line, and the default is written back. Every change is stored and saved at once and applied
// to the engine: the display settings, the group volumes, the frame cap and the language the
// platform reports. docs/store.md lists the keys.

#include "game/core/EventChannel.h"

#include <array>
#include <cstdint>

namespace Skylark {

enum class Option : int {
    Effects,           // 0 automatic, 1 full, 2 light (no bloom)
    RenderScale,       // percent of the window the 3D picture is drawn at, 50..100
    FrameCap,          // 30, 60, or 0 for the display's refresh rate
    Vsync,             // 1 on, 0 off
    Fullscreen,        // 1 fullscreen, 0 a window
    FrameRateCounter,  // 1 shows the frames a second in a corner
    MusicVolume,       // percent, 0..100
    EffectsVolume,     // percent, 0..100
    Language,          // 0 the system's, 1 English, 2 Japanese, 3 Turkish
};
inline constexpr int kOptionCount = 9;

// The languages the game carries, in the order of the Language option's values.
enum class LanguageChoice : int { Automatic = 0, English = 1, Japanese = 2, Turkish = 3 };

class Options {
public:
    // Raised after the language changed (the screens' texts follow at once).
    static inline EventChannel<Options> OnLanguageChangedEvent{"Options.OnLanguageChangedEvent"};

    static const char* Key(Option option);
    static int32_t DefaultValue(Option option);
    static bool IsValid(Option option, int32_t value);

    // Reads every option from the store and applies it (start-up, before the first frame).
    static void Load();
    static int32_t Get(Option option);
    // A value out of range is refused (logged, nothing changes); otherwise it is stored, saved
    // and applied. False when refused.
    static bool Set(Option option, int32_t value);
    // Back to the defaults, stored and applied.
    static void RestoreDefaults();

    // The frame rate a level starts with: the stored cap, or -1 for the display's refresh.
    static int TargetFrameRate();

private:
    static void Apply(Option option);
};

}  // namespace Skylark
