#pragma once
// Keys of the keyboard, the mouse buttons and the game controller's buttons, all read the same
// way (held, down this frame, up this frame). Each has a lower-case name for content and the
// input script: "space", "a".."z", "0".."9", "left", "f11", "mouse0", "pad_a" (docs/controls.md).

#include "engine/core/FieldCodec.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// clang-format off
enum class KeyCode : int {
    None = 0,
    // Letters and digits.
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    // Editing and navigation.
    Space, Return, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, Comma, Period, Slash,
    // Mouse buttons: left, right, middle.
    Mouse0, Mouse1, Mouse2,
    // Game controller buttons (triggers count as pressed past half travel).
    PadA, PadB, PadX, PadY, PadBack, PadStart, PadGuide, PadLeftStick, PadRightStick,
    PadLeftShoulder, PadRightShoulder, PadLeftTrigger, PadRightTrigger,
    PadUp, PadDown, PadLeft, PadRight,
    Count
};
// clang-format on

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// The content name of a key ("space"); "none" for KeyCode::None.
const char* KeyName(KeyCode key);
// The key with that content name, case-insensitive; nothing for an unknown name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

// Keys in content are written by name: "keys": ["space", "u"].
template <>
struct FieldCodec<KeyCode> {
    static std::string Name() { return "KeyCode"; }
    static Json Write(const KeyCode& key, WriteContext&) { return KeyName(key); }
    static void Read(KeyCode& key, const Json& j, ReadContext&);
};

}  // namespace engine
