#pragma once
// Which keys, controller buttons and stick directions drive each named engine axis and button
// (docs/controls.md lists the defaults). The player's choices rebind them here, and everything
// that reads the names (Input, VirtualInput, TouchControls, and so the game code behind them)
// follows at once. Process-wide; every engine starts with the defaults.
//
//     engine::AxisBinding roll = *engine::InputBindings::Axis("Roll");
//     roll.negative = {engine::KeyCode::J};
//     engine::InputBindings::SetAxis("Roll", roll);

#include "engine/input/KeyCode.h"

#include <string_view>
#include <vector>

namespace engine {

enum class StickAxis { None, LeftX, LeftY, RightX, RightY };
inline constexpr int kStickAxisCount = 4;

// One way of one stick: LeftX with sign +1 is the left stick pushed right, LeftY with +1 up.
struct StickDirection {
    StickAxis axis = StickAxis::None;
    int sign = 1;

    bool operator==(const StickDirection&) const = default;
};

// What drives a named axis toward -1 and toward +1. A held key or controller button pushes it
// all the way (keys move at the axis' rate, docs/controls.md); a stick gives its travel in its
// direction. Where several drive it, the larger deflection wins.
struct AxisBinding {
    std::vector<KeyCode> negative;
    std::vector<KeyCode> positive;
    std::vector<StickDirection> negativeSticks;
    std::vector<StickDirection> positiveSticks;

    bool operator==(const AxisBinding&) const = default;
};

class InputBindings {
public:
    // The binding of a key-driven axis now and by default; null for an unknown name and for the
    // mouse's axes, which nothing rebinds.
    static const AxisBinding* Axis(std::string_view name);
    static const AxisBinding* DefaultAxis(std::string_view name);
    // False, and nothing changes, for a name Axis() does not know.
    static bool SetAxis(std::string_view name, AxisBinding binding);

    // The keys and controller buttons that press a named button; null for an unknown name.
    static const std::vector<KeyCode>* Button(std::string_view name);
    static const std::vector<KeyCode>* DefaultButton(std::string_view name);
    static bool SetButton(std::string_view name, std::vector<KeyCode> keys);

    // Every axis and button as it comes.
    static void RestoreDefaults();
};

// The stick's travel in `direction` (0..1), from a stick value in -1..1 with the dead zone
// already taken out.
float TravelToward(StickDirection direction, float stick);

}  // namespace engine
