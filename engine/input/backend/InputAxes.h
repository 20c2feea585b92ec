#pragma once
// The named engine axes and buttons with their keyboard, mouse and controller defaults, which
// make the desktop build playable without a touch screen. docs/controls.md is the player's
// version of this table.

#include "engine/input/InputBindings.h"
#include "engine/input/KeyCode.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AxisSource { Keys, MouseX, MouseY, ScrollWheel };

struct AxisDefinition {
    std::string name;
    AxisSource source = AxisSource::Keys;
    AxisBinding binding;  // for AxisSource::Keys
};

struct ButtonDefinition {
    std::string name;
    std::vector<KeyCode> keys;
};

// Key-driven axes move toward their target at this many units per second while a key is held
// (and jump to 0 first when the opposite key takes over), and back to 0 at the same rate once
// released: a full deflection takes a third of a second of real time.
inline constexpr float kKeyAxisSensitivity = 3.0f;
inline constexpr float kKeyAxisGravity = 3.0f;
// Stick travel below this reads 0; the rest is stretched back to 0..1.
inline constexpr float kStickDeadZone = 0.15f;
inline constexpr float kMouseAxisPerPixel = 0.1f;
inline constexpr float kScrollAxisPerNotch = 0.1f;

// The axes and buttons as bound now (InputBindings.h rebinds them); the list itself, its order
// and its names never change.
const std::vector<AxisDefinition>& EngineAxes();
const std::vector<ButtonDefinition>& EngineButtons();
// As they come.
const std::vector<AxisDefinition>& DefaultEngineAxes();
const std::vector<ButtonDefinition>& DefaultEngineButtons();
// Null for an unknown name.
const AxisDefinition* FindEngineAxis(std::string_view name);
const ButtonDefinition* FindEngineButton(std::string_view name);

// One step of a key-driven axis toward `target` (-1, 0 or 1) over `seconds`.
float StepKeyAxis(float current, float target, float seconds);
// A raw stick value in -1..1 with the dead zone taken out.
float ApplyDeadZone(float value);

}  // namespace engine
