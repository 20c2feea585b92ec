#include "engine/input/backend/InputAxes.h"

#include "engine/core/Math.h"

#include <cmath>

namespace engine {

namespace {
using K = KeyCode;

// clang-format off
std::vector<AxisDefinition> MakeAxes() {
    return {
        // The drone: the touch stick's names, forward / back and turning; in the analog mode the
        // sticks give the amplitudes and the turn rate.
        {"Horizontal",       AxisSource::Keys, {K::J, K::LeftArrow}, {K::L, K::RightArrow}, StickAxis::LeftX},
        {"Vertical",         AxisSource::Keys, {K::S, K::DownArrow}, {K::W, K::UpArrow},    StickAxis::LeftY},
        {"Horizontal_Right", AxisSource::Keys, {K::J},               {K::L},                StickAxis::RightX},
        {"Vertical_Right",   AxisSource::Keys, {},                   {},                    StickAxis::RightY},
        // The aircraft: push forward (W, up arrow) lowers the nose, as on a flight stick.
        {"Roll",             AxisSource::Keys, {K::A, K::LeftArrow}, {K::D, K::RightArrow}, StickAxis::LeftX},
        {"Pitch",            AxisSource::Keys, {K::S, K::DownArrow}, {K::W, K::UpArrow},    StickAxis::LeftY},
        {"Yaw",              AxisSource::Keys, {K::Q},               {K::E},                StickAxis::RightX},
        {"Mouse X",           AxisSource::MouseX,      {}, {}, StickAxis::None},
        {"Mouse Y",           AxisSource::MouseY,      {}, {}, StickAxis::None},
        {"Mouse ScrollWheel", AxisSource::ScrollWheel, {}, {}, StickAxis::None},
    };
}
// clang-format on

std::vector<ButtonDefinition> MakeButtons() {
    return {
        {"Brakes", {K::Space, K::LeftShift, K::PadB, K::PadLeftTrigger}},
        {"Cancel", {K::Escape, K::PadBack, K::PadStart}},
        {"Submit", {K::Return, K::PadA}},
        // The drone's on-screen buttons, for keyboard and controller play: A / D (and Q / E,
        // which also show the passage) slide sideways, I / K climb and sink.
        {"Button up", {K::I, K::PadRightShoulder, K::PadUp}},
        {"Button down", {K::K, K::PadLeftShoulder, K::PadDown}},
        {"Button left", {K::A, K::Q, K::PadLeft}},
        {"Button right", {K::D, K::E, K::PadRight}},
        // The drone's tricks: a 100-degree twirl, and the passage animation of a sideways slide.
        {"Twirl left", {K::U, K::PadX}},
        {"Twirl right", {K::O, K::PadB}},
        {"Passage left", {K::Q, K::PadLeft}},
        {"Passage right", {K::E, K::PadRight}},
    };
}
}  // namespace

const std::vector<AxisDefinition>& EngineAxes() {
    static const std::vector<AxisDefinition> axes = MakeAxes();
    return axes;
}

const std::vector<ButtonDefinition>& EngineButtons() {
    static const std::vector<ButtonDefinition> buttons = MakeButtons();
    return buttons;
}

const AxisDefinition* FindEngineAxis(std::string_view name) {
    for (const AxisDefinition& axis : EngineAxes())
        if (axis.name == name) return &axis;
    return nullptr;
}

const ButtonDefinition* FindEngineButton(std::string_view name) {
    for (const ButtonDefinition& button : EngineButtons())
        if (button.name == name) return &button;
    return nullptr;
}

float StepKeyAxis(float current, float target, float seconds) {
    if (target == 0) return Mathf::MoveTowards(current, 0, kKeyAxisGravity * seconds);
    // Reversing snaps through the centre so the new direction answers at once.
    if (current * target < 0) current = 0;
    return Mathf::MoveTowards(current, target, kKeyAxisSensitivity * seconds);
}

float ApplyDeadZone(float value) {
    float magnitude = std::fabs(value);
    if (magnitude <= kStickDeadZone) return 0;
    float stretched = std::fmin((magnitude - kStickDeadZone) / (1 - kStickDeadZone), 1.0f);
    return value < 0 ? -stretched : stretched;
}

}  // namespace engine
