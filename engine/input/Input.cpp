/*
 * Answers the game's input queries by reading one shared per-frame state; apart from the gyroscope
 * object it hands out, nothing here changes a device value. Each query goes through CurrentState,
 * which falls back to an idle state when no InputSystem exists, so callers need no check of their
 * own. Named axes and buttons are first looked up in the engine's tables, then resolved to key
 * flags, smoothed key values, stick travel or mouse movement. A failed lookup gives zero or false
 * and is logged the first time that name is seen.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace engine {

namespace {

// The idle state is static because callers keep references into the result, such as the touch
// list, which must outlive this call.
const InputSystem::State& CurrentState() {
    static const InputSystem::State idle;
    InputSystem* system = InputSystem::Current();
    return system ? system->state() : idle;
}

// Index 0 and values outside the array read as not pressed, so a KeyCode cast from an arbitrary
// integer cannot index out of bounds.
bool KeyFlag(const std::array<bool, kKeyCodeCount>& flags, KeyCode key) {
    int index = static_cast<int>(key);
    return index > 0 && index < kKeyCodeCount && flags[index];
}

// Names asked for that do not exist, each reported once per engine.
class UnknownInputNames : public ProcessState {
public:
    // insert().second is true only when the name was not yet in the set. Axes and buttons share
    // the set, so a name already reported as a missing axis is not reported again as a missing
    // button.
    bool FirstTime(std::string_view name) { return reported_.insert(std::string(name)).second; }
    void Reset() override { reported_.clear(); }
    bool IsClean() const override { return true; }
    std::string Describe() const override { return "unknown input names"; }

private:
    std::set<std::string> reported_;
};
UnknownInputNames unknownNames;

const AxisDefinition* AxisOrReport(std::string_view name) {
    const AxisDefinition* axis = FindEngineAxis(name);
    if (!axis && unknownNames.FirstTime(name))
        Log::Error("Input: there is no input axis named \"" + std::string(name) + "\".");
    return axis;
}

const ButtonDefinition* ButtonOrReport(std::string_view name) {
    const ButtonDefinition* button = FindEngineButton(name);
    if (!button && unknownNames.FirstTime(name))
        Log::Error("Input: there is no input button named \"" + std::string(name) + "\".");
    return button;
}

// On a tie in magnitude the first argument wins: 1 and -1 give 1.
float LargerMagnitude(float a, float b) {
    return std::fabs(b) > std::fabs(a) ? b : a;
}

// The larger travel of the sticks bound each way, the negative way counting below zero.
float StickValue(const AxisBinding& binding, const InputSystem::State& state) {
    // Starts at zero, so a direction list that is empty or holds only None counts as no travel.
    // None has to be skipped before the subtraction below, since it has no slot in the sticks
    // array.
    auto travel = [&state](const std::vector<StickDirection>& directions) {
        float most = 0;
        for (StickDirection direction : directions)
            if (direction.axis != StickAxis::None)
                most = std::fmax(
                    most, TravelToward(
                              direction,
                              ApplyDeadZone(state.sticks[static_cast<int>(direction.axis) - 1])));
        return most;
    };
    // With 0.3 of travel the positive way and 0.8 the negative way this compares 0.3 with -0.8 and
    // returns -0.8.
    return LargerMagnitude(travel(binding.positiveSticks), -travel(binding.negativeSticks));
}

// Mouse and wheel axes return early and ignore raw; only key axes differ between the two modes.
float ReadAxis(const AxisDefinition& axis, bool raw) {
    const InputSystem::State& state = CurrentState();
    switch (axis.source) {
        case AxisSource::MouseX:
            return state.mouseDelta.x * kMouseAxisPerPixel;
        case AxisSource::MouseY:
            return state.mouseDelta.y * kMouseAxisPerPixel;
        case AxisSource::ScrollWheel:
            return state.scrollNotches * kScrollAxisPerNotch;
        case AxisSource::Keys:
            break;
    }
    const AxisBinding& binding = axis.binding;
    float keys = 0;
    if (raw) {
        auto held = [&state](const std::vector<KeyCode>& list) {
            return std::any_of(list.begin(), list.end(),
                               [&state](KeyCode k) { return KeyFlag(state.held, k); });
        };
        // Opposite keys held together cancel out: 1 - 1 = 0.
        keys = (held(binding.positive) ? 1.0f : 0.0f) - (held(binding.negative) ? 1.0f : 0.0f);
    } else {
        // The axis's position in the EngineAxes table is also its slot in keyAxes, so the
        // reference must point into that table; a copied AxisDefinition would give a meaningless
        // index. The size check makes an axis without a slot read 0.
        size_t index = static_cast<size_t>(&axis - EngineAxes().data());
        keys = index < state.keyAxes.size() ? state.keyAxes[index] : 0.0f;
    }
    // Keys and stick are not added together; the stronger one decides, and keys win a tie.
    return LargerMagnitude(keys, StickValue(binding, state));
}

bool AnyKey(const std::array<bool, kKeyCodeCount>& flags, const ButtonDefinition& button) {
    return std::any_of(button.keys.begin(), button.keys.end(),
                       [&flags](KeyCode k) { return KeyFlag(flags, k); });
}

}  // namespace

bool Input::GetKey(KeyCode key) {
    return KeyFlag(CurrentState().held, key);
}
bool Input::GetKeyDown(KeyCode key) {
    return KeyFlag(CurrentState().down, key);
}
bool Input::GetKeyUp(KeyCode key) {
    return KeyFlag(CurrentState().up, key);
}

// Mouse buttons count too, since they are key codes in the same array.
bool Input::anyKey() {
    const auto& held = CurrentState().held;
    return std::any_of(held.begin(), held.end(), [](bool h) { return h; });
}

float Input::GetAxis(std::string_view name) {
    const AxisDefinition* axis = AxisOrReport(name);
    return axis ? ReadAxis(*axis, false) : 0.0f;
}

float Input::GetAxisRaw(std::string_view name) {
    const AxisDefinition* axis = AxisOrReport(name);
    return axis ? ReadAxis(*axis, true) : 0.0f;
}

bool Input::HasAxis(std::string_view name) {
    return FindEngineAxis(name) != nullptr;
}

bool Input::GetButton(std::string_view name) {
    const ButtonDefinition* button = ButtonOrReport(name);
    return button && AnyKey(CurrentState().held, *button);
}

bool Input::GetButtonDown(std::string_view name) {
    const ButtonDefinition* button = ButtonOrReport(name);
    return button && AnyKey(CurrentState().down, *button);
}

// With two keys bound and both held, releasing the first gives false because the second is still
// held; releasing the second gives true.
bool Input::GetButtonUp(std::string_view name) {
    const ButtonDefinition* button = ButtonOrReport(name);
    // Up only once no key of the button is held any more.
    return button && AnyKey(CurrentState().up, *button) && !AnyKey(CurrentState().held, *button);
}

bool Input::HasButton(std::string_view name) {
    return FindEngineButton(name) != nullptr;
}

namespace {
// Relies on the three mouse key codes being consecutive from Mouse0, so button 2 becomes Mouse0 +
// 2. Other numbers become None.
KeyCode MouseKey(int button) {
    if (button < 0 || button > 2) return KeyCode::None;
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}
}  // namespace

bool Input::GetMouseButton(int button) {
    return GetKey(MouseKey(button));
}
bool Input::GetMouseButtonDown(int button) {
    return GetKeyDown(MouseKey(button));
}

Vector3 Input::mousePosition() {
    Vector2 p = CurrentState().mousePosition;
    return {p.x, p.y, 0};
}

Vector2 Input::mouseScrollDelta() {
    return {0, CurrentState().scrollNotches};
}

int Input::touchCount() {
    return static_cast<int>(CurrentState().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& touches = CurrentState().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        Touch none;
        none.fingerId = -1;
        return none;
    }
    return touches[index];
}

const std::vector<Touch>& Input::touches() {
    return CurrentState().touches;
}
const std::vector<PointerEvent>& Input::pointerEvents() {
    return CurrentState().pointerEvents;
}
bool Input::touchScreenUsed() {
    return CurrentState().touchScreenUsed;
}
int Input::controllerCount() {
    return CurrentState().controllerCount;
}
const std::vector<ControllerChange>& Input::controllerChanges() {
    return CurrentState().controllerChanges;
}
Vector3 Input::acceleration() {
    return CurrentState().acceleration;
}

Gyroscope& Input::gyro() {
    static Gyroscope idle;
    InputSystem* system = InputSystem::Current();
    if (system) return system->gyro();
    idle = Gyroscope{};
    return idle;
}

int Screen::width() {
    return CurrentState().screenWidth;
}
int Screen::height() {
    return CurrentState().screenHeight;
}

}  // namespace engine
