#pragma once
// The input module: collects raw input as it arrives (SDL events pumped by the app, the
// headless input script, tests) and applies it at the input step of the frame, so that "went
// down this frame" means this frame. Also begins the frame of the virtual-input and
// touch-controls layers. One at a time; it becomes the one `Input` reads when made.
//
//     engine::InputSystem input;
//     engine.AddModule(input);               // before the EventSystem module
//     input.SetScreenSize(1280, 720);
//     input.OpenDevices();                   // windowed builds, after SDL_Init
//     while (SDL_PollEvent(&event)) input.HandleSdlEvent(event);

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/backend/InputAxes.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;

namespace engine {

class InputSystem : public EngineModule {
  public:
    // What Input reads: the state of the current frame.
    struct State {
        std::array<bool, kKeyCodeCount> held{};
        std::array<bool, kKeyCodeCount> down{};
        std::array<bool, kKeyCodeCount> up{};
        Vector2 mousePosition{0, 0};
        Vector2 mouseDelta{0, 0};
        float scrollNotches = 0;
        std::vector<Touch> touches;
        std::vector<PointerEvent> pointerEvents;
        Vector3 acceleration{0, 0, 0};
        Gyroscope gyro;
        std::array<float, kStickAxisCount> sticks{};  // -1..1, up and right positive
        std::vector<float> keyAxes;                   // smoothed, one per EngineAxes() entry
        int controllerCount = 0;
        std::vector<ControllerChange> controllerChanges;  // this frame's
        int screenWidth = 1280;
        int screenHeight = 720;
        bool touchScreenUsed = false;  // set by the first finger on a touch screen, for good
        int64_t polledFrame = -1;  // the frame whose input this is
    };

    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // Null when there is none.
    static InputSystem* Current();
    const State& state() const { return state_; }
    Gyroscope& gyro() { return state_.gyro; }

    // Frame step 3: applies everything queued since the last frame.
    void PollInput() override;

    // --- From SDL (windowed builds) ---
    // Opens the accelerometer, gyroscope and game controllers present; call after SDL_Init
    // with SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR. Controllers plugged in later are opened
    // when their event arrives.
    void OpenDevices();
    void CloseDevices();
    // Every pumped event may be handed over; those that are not input are ignored.
    void HandleSdlEvent(const SDL_Event& event);

    // --- From the input script and tests: queued, applied at the next input step ---
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    // By content name ("space", "a", "f11"); false, and nothing queued, for an unknown name.
    bool KeyDown(std::string_view name);
    bool KeyUp(std::string_view name);
    void MouseButtonDown(int button);
    void MouseButtonUp(int button);
    // Pixels, up positive; "Mouse X" / "Mouse Y" read 0.1 per pixel for that frame.
    void MouseMove(float dx, float dy);
    void MouseMoveTo(float x, float y);
    // Wheel notches, positive away from the player; "Mouse ScrollWheel" reads 0.1 per notch.
    void Scroll(float notches);
    // Pixels from the bottom left of the screen.
    void TouchDown(int id, float x, float y);
    void TouchMove(int id, float x, float y);
    void TouchUp(int id, float x, float y);
    // In units of gravity, as Input::acceleration reads it.
    void SetAcceleration(const Vector3& acceleration);
    // Radians per second, as Input::gyro reads it while enabled.
    void SetGyro(const Vector3& rotationRate);
    // -1..1, up and right positive, before the dead zone.
    void SetStick(StickAxis axis, float value);
    // A controller plugged in or pulled out (SDL's device events; the input script's
    // `controller`). Pulling one out releases its buttons and centres its sticks.
    void ControllerConnected(std::string name);
    void ControllerDisconnected(std::string name);
    // Applied at once, so that layout before the first frame sees the real size.
    void SetScreenSize(int width, int height);
    // A press the interface used: for the rest of this frame the key reads as not gone down
    // (it is still held), so that the game does not act on it too.
    void ConsumeKeyDown(KeyCode key);

    // --- Catching the next press, for rebinding a control ---
    enum class CaptureDevice { Keyboard, Controller };
    struct Captured {
        bool cancelled = false;       // Escape, or a press of the other device
        KeyCode key = KeyCode::None;  // a key, or a controller button
        StickDirection stick;         // or a stick pushed past half its travel
    };
    // From the next input step on, the next press of `device` is caught instead of seen: that
    // frame every press reads as not gone down, and the interface's keys stay off until it is
    // let go. With `sticks`, a stick pushed past half its travel (after being near the middle)
    // counts as a press of the controller. Escape, or any press of the other device, cancels.
    void BeginCapture(CaptureDevice device, bool sticks);
    void CancelCapture();
    // Listening, or what was caught still held.
    bool capturing() const { return capture_.phase != CapturePhase::Idle; }
    // What the input step caught, once; nothing otherwise.
    std::optional<Captured> TakeCaptured();

    // --- The virtual-input layer (the script's `axis` and `button`), at once ---
    static void SetVirtualAxis(const std::string& name, float value);
    static void PressVirtualButton(const std::string& name);
    static void ReleaseVirtualButton(const std::string& name);

  private:
    enum class CapturePhase { Idle, Listening, Holding };
    struct Capture {
        CapturePhase phase = CapturePhase::Idle;
        CaptureDevice device = CaptureDevice::Keyboard;
        bool sticks = false;
        std::array<bool, kStickAxisCount> armed{};  // near the middle since listening began
        Captured caught;
    };
    struct RawEvent;
    struct SdlDevices;
    struct SdlDevicesDeleter {
        void operator()(SdlDevices* devices) const;
    };

    void Queue(const RawEvent& event);
    void BeginFrame();
    void Apply(const RawEvent& event);
    void ApplyKey(KeyCode key, bool down);
    void ApplyMouseButton(int button, bool down);
    void ApplyController(bool connected, const std::string& name);
    void ApplyTouch(int kind, int id, Vector2 position);
    void MoveMouse(Vector2 position, Vector2 delta);
    void UpdateCapture();
    std::optional<Captured> CatchPress();
    bool CaughtStillHeld() const;
    void UpdateKeyAxes(float seconds);
    void IntegrateGyro(float seconds);
    void HandleSdlDevice(const SDL_Event& event);
    int TouchIdFor(int64_t finger, bool allocate);
    Vector2 SdlFingerPosition(float x, float y) const;

    State state_;
    std::vector<RawEvent> queue_;
    Capture capture_;
    std::optional<Captured> captured_;
    Vector3 gyroRate_{0, 0, 0};
    std::map<int64_t, int> fingerIds_;  // SDL finger -> touch id
    std::unique_ptr<SdlDevices, SdlDevicesDeleter> devices_;
    InputSystem* previous_ = nullptr;
};

}  // namespace engine
