#include "engine/input/backend/InputAxes.h"

#include "engine/core/Math.h"
#include "engine/core/ProcessState.h"

#include <cmath>

namespace engine {

namespace {
using K = KeyCode;

// Keys toward -1 and +1, and a stick whose two ways are the same two.
AxisDefinition KeyAxis(std::string name, std::vector<KeyCode> negative,
                       std::vector<KeyCode> positive, StickAxis stick) {
    AxisBinding binding{std::move(negative), std::move(positive), {}, {}};
    if (stick != StickAxis::None) {
        binding.negativeSticks = {{stick, -1}};
        binding.positiveSticks = {{stick, 1}};
    }
    return {std::move(name), AxisSource::Keys, std::move(binding)};
}

// clang-format off
std::vector<AxisDefinition> MakeAxes() {
    return {
        // The drone: the touch stick's names, forward / back and turning; in the analog mode the
        // sticks give the amplitudes and the turn rate (the same keys turn in both modes).
        KeyAxis("Horizontal",       {K::J, K::LeftArrow}, {K::L, K::RightArrow}, StickAxis::LeftX),
        KeyAxis("Vertical",         {K::S, K::DownArrow}, {K::W, K::UpArrow},    StickAxis::LeftY),
        KeyAxis("Horizontal_Right", {K::J, K::LeftArrow}, {K::L, K::RightArrow}, StickAxis::RightX),
        KeyAxis("Vertical_Right",   {},                   {},                    StickAxis::RightY),
        // The aircraft: push forward (W, up arrow) lowers the nose, as on a flight stick.
        KeyAxis("Roll",             {K::A, K::LeftArrow}, {K::D, K::RightArrow}, StickAxis::LeftX),
        KeyAxis("Pitch",            {K::S, K::DownArrow}, {K::W, K::UpArrow},    StickAxis::LeftY),
        KeyAxis("Yaw",              {K::Q},               {K::E},                StickAxis::RightX),
        {"Mouse X",           AxisSource::MouseX,      {}},
        {"Mouse Y",           AxisSource::MouseY,      {}},
        {"Mouse ScrollWheel", AxisSource::ScrollWheel, {}},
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

// The bindings in force: the defaults again with every engine.
class Bindings : public ProcessState {
public:
    std::vector<AxisDefinition> axes = DefaultEngineAxes();
    std::vector<ButtonDefinition> buttons = DefaultEngineButtons();

    void Reset() override {
        // Assigned element by element: the lists keep their places, which readers index.
        for (size_t i = 0; i < axes.size(); ++i)
            axes[i] = DefaultEngineAxes()[i];
        for (size_t i = 0; i < buttons.size(); ++i)
            buttons[i] = DefaultEngineButtons()[i];
    }
    bool IsClean() const override { return true; }
    std::string Describe() const override { return "input bindings"; }
};

Bindings& Current() {
    static Bindings bindings;
    return bindings;
}

AxisDefinition* KeyAxisNamed(std::vector<AxisDefinition>& axes, std::string_view name) {
    for (AxisDefinition& axis : axes)
        if (axis.name == name && axis.source == AxisSource::Keys) return &axis;
    return nullptr;
}

template <typename Definition>
const Definition* Named(const std::vector<Definition>& list, std::string_view name) {
    for (const Definition& definition : list)
        if (definition.name == name) return &definition;
    return nullptr;
}

}  // namespace

const std::vector<AxisDefinition>& DefaultEngineAxes() {
    static const std::vector<AxisDefinition> axes = MakeAxes();
    return axes;
}

const std::vector<ButtonDefinition>& DefaultEngineButtons() {
    static const std::vector<ButtonDefinition> buttons = MakeButtons();
    return buttons;
}

const std::vector<AxisDefinition>& EngineAxes() {
    return Current().axes;
}

const std::vector<ButtonDefinition>& EngineButtons() {
    return Current().buttons;
}

const AxisDefinition* FindEngineAxis(std::string_view name) {
    return Named(EngineAxes(), name);
}

const ButtonDefinition* FindEngineButton(std::string_view name) {
    return Named(EngineButtons(), name);
}

// --- InputBindings ---

const AxisBinding* InputBindings::Axis(std::string_view name) {
    const AxisDefinition* axis = KeyAxisNamed(Current().axes, name);
    return axis ? &axis->binding : nullptr;
}

const AxisBinding* InputBindings::DefaultAxis(std::string_view name) {
    const AxisDefinition* axis = Named(DefaultEngineAxes(), name);
    return axis && axis->source == AxisSource::Keys ? &axis->binding : nullptr;
}

bool InputBindings::SetAxis(std::string_view name, AxisBinding binding) {
    AxisDefinition* axis = KeyAxisNamed(Current().axes, name);
    if (!axis) return false;
    axis->binding = std::move(binding);
    return true;
}

const std::vector<KeyCode>* InputBindings::Button(std::string_view name) {
    const ButtonDefinition* button = Named(Current().buttons, name);
    return button ? &button->keys : nullptr;
}

const std::vector<KeyCode>* InputBindings::DefaultButton(std::string_view name) {
    const ButtonDefinition* button = Named(DefaultEngineButtons(), name);
    return button ? &button->keys : nullptr;
}

bool InputBindings::SetButton(std::string_view name, std::vector<KeyCode> keys) {
    for (ButtonDefinition& button : Current().buttons)
        if (button.name == name) {
            button.keys = std::move(keys);
            return true;
        }
    return false;
}

void InputBindings::RestoreDefaults() {
    Current().Reset();
}

float TravelToward(StickDirection direction, float stick) {
    if (direction.axis == StickAxis::None) return 0;
    return std::fmax(0.0f, direction.sign < 0 ? -stick : stick);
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
