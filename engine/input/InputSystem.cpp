/*
 * Turns raw input, which arrives at any time, into one consistent state per frame. The public
 * calls append events to a queue, and PollInput replays them in arrival order over state that
 * BeginFrame has just cleared of last frame's changes. The capture step then looks at the
 * resulting presses, and key axes and gyro attitude advance by the frame's time. Screen size,
 * consumed presses and the virtual-input calls bypass the queue and act at once.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/VirtualInput.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The instance that Current() hands out. Each new one remembers its predecessor in previous_, a
// plain pointer, so nested instances have to end in the reverse order of their creation.
InputSystem* current = nullptr;
enum TouchKind { kTouchDown, kTouchMove, kTouchUp };
}  // namespace

// One record serves all kinds of input, and fields a kind does not use keep their defaults. The
// Queue calls fill it with designated initialisers, which must follow the declaration order here,
// so moving a field means reordering those calls.
struct InputSystem::RawEvent {
    enum class Kind {
        Key,
        MouseButton,
        MouseMove,
        MouseTo,
        Scroll,
        Touch,
        Accel,
        Gyro,
        Stick,
        Controller
    };
    Kind kind = Kind::Key;
    KeyCode key = KeyCode::None;
    bool down = false;
    int index = 0;  // mouse button or touch id
    int touchKind = kTouchDown;
    // Scroll and stick events use x alone, mouse and touch events use x and y, and the sensors use
    // all three.
    Vector3 value{0, 0, 0};
    StickAxis stick = StickAxis::None;
    std::string name;  // a controller's
};

// keyAxes gets one slot per EngineAxes() entry, in the same order, because UpdateKeyAxes pairs the
// two by index.
InputSystem::InputSystem() : previous_(current) {
    state_.keyAxes.assign(EngineAxes().size(), 0.0f);
    current = this;
}

InputSystem::~InputSystem() {
    CloseDevices();
    if (current == this) current = previous_;
}

InputSystem* InputSystem::Current() {
    return current;
}

// The order matters: BeginFrame clears the old edges before new events set theirs, and capture
// runs once every event is in, so it sees the whole frame's presses. Without a current engine the
// time step is 0 and polledFrame keeps its value.
void InputSystem::PollInput() {
    BeginFrame();
    std::vector<RawEvent> events = std::move(queue_);
    // A moved-from vector is valid but its contents are unspecified, so it is emptied explicitly
    // before new events arrive.
    queue_.clear();
    for (const RawEvent& event : events)
        Apply(event);
    UpdateCapture();
    float seconds = 0;
    if (Engine::HasCurrent()) {
        seconds = Engine::Current().clock().unscaledDeltaTime();
        state_.polledFrame = Engine::Current().clock().frameCount();
    }
    UpdateKeyAxes(seconds);
    IntegrateGyro(seconds);
    VirtualInput::BeginFrame();
}

// Clears only what describes a change. Held keys, mouse position, sticks and acceleration carry
// over, since devices report them only when they alter. An ended touch stays listed for the frame
// it ended in and goes here, at the start of the next.
void InputSystem::BeginFrame() {
    state_.down.fill(false);
    state_.up.fill(false);
    state_.mouseDelta = {0, 0};
    state_.scrollNotches = 0;
    state_.pointerEvents.clear();
    state_.controllerChanges.clear();
    std::erase_if(state_.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& touch : state_.touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {0, 0};
    }
}

void InputSystem::Apply(const RawEvent& event) {
    switch (event.kind) {
        case RawEvent::Kind::Key:
            ApplyKey(event.key, event.down);
            break;
        case RawEvent::Kind::MouseButton:
            ApplyMouseButton(event.index, event.down);
            break;
        case RawEvent::Kind::MouseMove: {
            Vector2 delta{event.value.x, event.value.y};
            MoveMouse(state_.mousePosition + delta, delta);
            break;
        }
        case RawEvent::Kind::MouseTo: {
            Vector2 to{event.value.x, event.value.y};
            MoveMouse(to, to - state_.mousePosition);
            break;
        }
        case RawEvent::Kind::Scroll:
            state_.scrollNotches += event.value.x;
            break;
        case RawEvent::Kind::Touch:
            ApplyTouch(event.touchKind, event.index, {event.value.x, event.value.y});
            break;
        case RawEvent::Kind::Accel:
            state_.acceleration = event.value;
            break;
        case RawEvent::Kind::Gyro:
            gyroRate_ = event.value;
            break;
        case RawEvent::Kind::Controller:
            ApplyController(event.down, event.name);
            break;
        case RawEvent::Kind::Stick:
            // StickAxis::None is 0, so each axis sits one slot below its value: LeftX (1) is slot
            // 0 and RightY (4) is slot 3.
            if (event.stick != StickAxis::None)
                state_.sticks[static_cast<int>(event.stick) - 1] =
                    std::clamp(event.value.x, -1.0f, 1.0f);
            break;
    }
}

// Only a real change of state sets an edge. A press and release queued in the same frame leave
// both down and up true while held ends false, so a quick tap is still seen.
void InputSystem::ApplyKey(KeyCode key, bool down) {
    int index = static_cast<int>(key);
    if (index <= 0 || index >= kKeyCodeCount) return;
    if (state_.held[index] == down) return;  // repeats and releases of keys not held
    state_.held[index] = down;
    (down ? state_.down : state_.up)[index] = true;
}

void InputSystem::ApplyController(bool connected, const std::string& name) {
    state_.controllerChanges.push_back({connected, name});
    if (connected) {
        ++state_.controllerCount;
        return;
    }
    state_.controllerCount = std::max(state_.controllerCount - 1, 0);
    // The frame state keeps a single set of sticks and pad buttons for all controllers. Releasing
    // through ApplyKey gives held buttons a proper up edge, where clearing the flags would not.
    state_.sticks.fill(0);
    for (int key = static_cast<int>(KeyCode::PadA); key < kKeyCodeCount; ++key)
        ApplyKey(static_cast<KeyCode>(key), false);
}

void InputSystem::ApplyMouseButton(int button, bool down) {
    if (button < 0 || button > 2) return;
    KeyCode key = static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
    // Read before ApplyKey overwrites it; the comparison below then keeps a repeated press from
    // starting a touch.
    bool wasHeld = state_.held[static_cast<int>(key)];
    ApplyKey(key, down);
    // On the desktop the left button is touch 0, so touch-driven screens work with a mouse.
    if (button == 0 && wasHeld != down && !Application::isMobilePlatform())
        ApplyTouch(down ? kTouchDown : kTouchUp, 0, state_.mousePosition);
}

// Deltas add up over the frame, while the position is simply the latest. A jump from (100, 50) to
// (130, 40) arrives here with delta (30, -10).
void InputSystem::MoveMouse(Vector2 position, Vector2 delta) {
    state_.mousePosition = position;
    state_.mouseDelta += delta;
    if (state_.held[static_cast<int>(KeyCode::Mouse0)] && !Application::isMobilePlatform())
        ApplyTouch(kTouchMove, 0, position);
}

// Keeps one entry per finger in touches, with its latest phase, and logs each step in
// pointerEvents. A finger that lands and lifts within one frame therefore shows only as Ended in
// the list, but as Down then Up in the events.
void InputSystem::ApplyTouch(int kind, int id, Vector2 position) {
    auto live = std::find_if(state_.touches.begin(), state_.touches.end(), [id](const Touch& t) {
        return t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    });
    // A second down for a finger already on the screen counts as a move, so no id is listed twice.
    if (kind == kTouchDown && live != state_.touches.end()) kind = kTouchMove;
    if (kind == kTouchDown) {
        // On the desktop touch 0 is the left mouse button; every other touch is a finger.
        if (id != 0 || Application::isMobilePlatform()) state_.touchScreenUsed = true;
        // A finger lifted and put down again within one frame starts a new touch.
        std::erase_if(state_.touches, [id](const Touch& t) { return t.fingerId == id; });
        state_.touches.push_back(Touch{id, position, {0, 0}, TouchPhase::Began});
        state_.pointerEvents.push_back({PointerEvent::Kind::Down, id, position});
        return;
    }
    // Moves and lifts of a finger that is not down are dropped.
    if (live == state_.touches.end()) return;
    live->deltaPosition += position - live->position;
    live->position = position;
    if (kind == kTouchUp) {
        live->phase = TouchPhase::Ended;
        state_.pointerEvents.push_back({PointerEvent::Kind::Up, id, position});
    } else {
        // A touch that began this frame stays Began even if it also moved, so its start is not
        // missed.
        if (live->phase != TouchPhase::Began) live->phase = TouchPhase::Moved;
        state_.pointerEvents.push_back({PointerEvent::Kind::Move, id, position});
    }
}

// Opposite keys held together cancel: 1 - 1 gives a target of 0. Only the binding's keys and
// buttons count here, not its stick directions.
void InputSystem::UpdateKeyAxes(float seconds) {
    const std::vector<AxisDefinition>& axes = EngineAxes();
    auto anyHeld = [this](const std::vector<KeyCode>& keys) {
        return std::any_of(keys.begin(), keys.end(),
                           [this](KeyCode k) { return state_.held[static_cast<int>(k)]; });
    };
    for (size_t i = 0; i < axes.size(); ++i) {
        const AxisBinding& binding = axes[i].binding;
        float target =
            (anyHeld(binding.positive) ? 1.0f : 0.0f) - (anyHeld(binding.negative) ? 1.0f : 0.0f);
        state_.keyAxes[i] = StepKeyAxis(state_.keyAxes[i], target, seconds);
    }
}

// The last reported rate holds until a new one arrives. A rate of (0, 0, 2) over 0.016 s turns the
// attitude by 0.032 radians about z. Multiplying on the right applies the turn in the device's own
// axes, and normalising stops rounding errors from building up.
void InputSystem::IntegrateGyro(float seconds) {
    Gyroscope& gyro = state_.gyro;
    gyro.rotationRate = gyro.enabled ? gyroRate_ : Vector3{0, 0, 0};
    gyro.rotationRateUnbiased = gyro.rotationRate;
    float speed = glm::length(gyro.rotationRate);
    // Zero speed has no axis, and dividing by it would spoil the attitude for good.
    if (speed > 0 && seconds > 0)
        gyro.attitude = glm::normalize(gyro.attitude *
                                       glm::angleAxis(speed * seconds, gyro.rotationRate / speed));
}

// --- catching a press ---

namespace {
// The gap between the two thresholds prevents flicker: a stick is caught beyond 0.5 but counts as
// let go only below 0.25.
constexpr float kCaptureStickTravel = 0.5f;
constexpr float kStickNearMiddle = 0.25f;

// Both range tests rely on the order of KeyCode: keyboard keys, then mouse buttons, then
// controller buttons up to Count. Mouse buttons belong to neither group.
bool IsControllerKey(KeyCode key) {
    return key >= KeyCode::PadA && key < KeyCode::Count;
}
bool IsKeyboardKey(KeyCode key) {
    return key > KeyCode::None && key < KeyCode::Mouse0;
}
}  // namespace

// A stick already pushed, say at 0.8, starts unarmed and cannot be caught until it has come back
// near the middle. An earlier catch not yet taken is discarded.
void InputSystem::BeginCapture(CaptureDevice device, bool sticks) {
    capture_ = Capture{CapturePhase::Listening, device, sticks, {}, {}};
    for (int i = 0; i < kStickAxisCount; ++i)
        capture_.armed[static_cast<size_t>(i)] =
            std::fabs(state_.sticks[static_cast<size_t>(i)]) < kStickNearMiddle;
    captured_.reset();
}

// Holding is left alone, because the caught press still has to be let go.
void InputSystem::CancelCapture() {
    if (capture_.phase == CapturePhase::Listening) capture_.phase = CapturePhase::Idle;
}

std::optional<InputSystem::Captured> InputSystem::TakeCaptured() {
    std::optional<Captured> taken = captured_;
    captured_.reset();
    return taken;
}

// Moves from Listening to Holding on a catch, and from Holding to Idle on release. A cancelling
// press goes straight to Idle, without waiting for its release.
void InputSystem::UpdateCapture() {
    if (capture_.phase == CapturePhase::Holding && !CaughtStillHeld())
        capture_.phase = CapturePhase::Idle;
    if (capture_.phase != CapturePhase::Listening) return;
    for (size_t i = 0; i < capture_.armed.size(); ++i)
        if (std::fabs(state_.sticks[i]) < kStickNearMiddle) capture_.armed[i] = true;
    std::optional<Captured> caught = CatchPress();
    if (!caught) return;
    captured_ = caught;
    capture_.caught = *caught;
    capture_.phase = caught->cancelled ? CapturePhase::Idle : CapturePhase::Holding;
    // Nothing else acts on the presses of this frame.
    state_.down.fill(false);
}

// Keys are tried in KeyCode order and the first relevant one decides. If A and Escape go down in
// the same frame, A is caught because it comes first. Mouse buttons are passed over, and sticks
// are tried only when no key decided.
std::optional<InputSystem::Captured> InputSystem::CatchPress() {
    const bool keyboard = capture_.device == CaptureDevice::Keyboard;
    for (int index = 1; index < kKeyCodeCount; ++index) {
        if (!state_.down[static_cast<size_t>(index)]) continue;
        auto key = static_cast<KeyCode>(index);
        bool ours = keyboard ? IsKeyboardKey(key) : IsControllerKey(key);
        bool theirs = keyboard ? IsControllerKey(key) : IsKeyboardKey(key);
        Captured caught;
        if (theirs || (ours && key == KeyCode::Escape)) {
            caught.cancelled = true;
            return caught;
        }
        if (!ours) continue;
        caught.key = key;
        return caught;
    }
    if (keyboard || !capture_.sticks) return std::nullopt;
    for (size_t i = 0; i < capture_.armed.size(); ++i) {
        float value = state_.sticks[i];
        // Exactly half travel is not enough. A value of -0.7 in slot 1 yields LeftY with sign -1.
        if (!capture_.armed[i] || std::fabs(value) <= kCaptureStickTravel) continue;
        Captured caught;
        caught.stick = {static_cast<StickAxis>(i + 1), value < 0 ? -1 : 1};
        return caught;
    }
    return std::nullopt;
}

// A catch holds either a key or a stick, so the key is checked first. The stick test ignores the
// direction.
bool InputSystem::CaughtStillHeld() const {
    const Captured& caught = capture_.caught;
    if (caught.key != KeyCode::None) return state_.held[static_cast<size_t>(caught.key)];
    if (caught.stick.axis == StickAxis::None) return false;
    return std::fabs(state_.sticks[static_cast<size_t>(caught.stick.axis) - 1]) >= kStickNearMiddle;
}

// --- queued input ---

void InputSystem::Queue(const RawEvent& event) {
    queue_.push_back(event);
}

void InputSystem::KeyDown(KeyCode key) {
    Queue({.kind = RawEvent::Kind::Key, .key = key, .down = true});
}
void InputSystem::KeyUp(KeyCode key) {
    Queue({.kind = RawEvent::Kind::Key, .key = key, .down = false});
}

bool InputSystem::KeyDown(std::string_view name) {
    std::optional<KeyCode> key = KeyCodeFromName(name);
    if (key) KeyDown(*key);
    return key.has_value();
}

bool InputSystem::KeyUp(std::string_view name) {
    std::optional<KeyCode> key = KeyCodeFromName(name);
    if (key) KeyUp(*key);
    return key.has_value();
}

// The number is checked when the event is applied; anything outside 0 to 2 is dropped there.
void InputSystem::MouseButtonDown(int button) {
    Queue({.kind = RawEvent::Kind::MouseButton, .down = true, .index = button});
}
void InputSystem::MouseButtonUp(int button) {
    Queue({.kind = RawEvent::Kind::MouseButton, .down = false, .index = button});
}
void InputSystem::MouseMove(float dx, float dy) {
    Queue({.kind = RawEvent::Kind::MouseMove, .value = {dx, dy, 0}});
}
void InputSystem::MouseMoveTo(float x, float y) {
    Queue({.kind = RawEvent::Kind::MouseTo, .value = {x, y, 0}});
}
void InputSystem::Scroll(float notches) {
    Queue({.kind = RawEvent::Kind::Scroll, .value = {notches, 0, 0}});
}
void InputSystem::TouchDown(int id, float x, float y) {
    Queue(
        {.kind = RawEvent::Kind::Touch, .index = id, .touchKind = kTouchDown, .value = {x, y, 0}});
}
void InputSystem::TouchMove(int id, float x, float y) {
    Queue(
        {.kind = RawEvent::Kind::Touch, .index = id, .touchKind = kTouchMove, .value = {x, y, 0}});
}
void InputSystem::TouchUp(int id, float x, float y) {
    Queue({.kind = RawEvent::Kind::Touch, .index = id, .touchKind = kTouchUp, .value = {x, y, 0}});
}
void InputSystem::SetAcceleration(const Vector3& acceleration) {
    Queue({.kind = RawEvent::Kind::Accel, .value = acceleration});
}
void InputSystem::SetGyro(const Vector3& rotationRate) {
    Queue({.kind = RawEvent::Kind::Gyro, .value = rotationRate});
}
// Stored as given and clamped to -1..1 when applied.
void InputSystem::SetStick(StickAxis axis, float value) {
    Queue({.kind = RawEvent::Kind::Stick, .value = {value, 0, 0}, .stick = axis});
}

void InputSystem::ControllerConnected(std::string name) {
    Queue({.kind = RawEvent::Kind::Controller, .down = true, .name = std::move(name)});
}
void InputSystem::ControllerDisconnected(std::string name) {
    Queue({.kind = RawEvent::Kind::Controller, .down = false, .name = std::move(name)});
}

void InputSystem::SetScreenSize(int width, int height) {
    // At once rather than queued: layout before the first frame already sees the real size.
    state_.screenWidth = std::max(width, 1);
    // At least 1 each way, so a ratio of the two stays defined.
    state_.screenHeight = std::max(height, 1);
}

// Only the down edge goes; held and up are untouched.
void InputSystem::ConsumeKeyDown(KeyCode key) {
    int index = static_cast<int>(key);
    if (index > 0 && index < kKeyCodeCount) state_.down[index] = false;
}

void InputSystem::SetVirtualAxis(const std::string& name, float value) {
    VirtualInput::SetAxis(name, value);
}

// Skips this queue, but the press shows as a down edge only after the next
// VirtualInput::BeginFrame.
void InputSystem::PressVirtualButton(const std::string& name) {
    VirtualInput::SetButtonDown(name);
}

void InputSystem::ReleaseVirtualButton(const std::string& name) {
    VirtualInput::SetButtonUp(name);
}

}  // namespace engine
