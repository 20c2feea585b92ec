#pragma once
// Named virtual axes and buttons: on-screen controls (touch sticks, tilt, key buttons) write
// them, game code reads them by name. A control registers a name and keeps the handle it gets;
// registering a name that is already registered replaces the earlier axis or button, so readers
// always see the most recent registration, and writes through a replaced handle reach no one.
//
// Reading a name nobody registered registers it and reads 0 (not held). On the desktop the
// engine axis or button of the same name (keys, controller; docs/controls.md) is read too, and
// of the two the larger deflection wins, so the same names work with a keyboard.
//
// The registry is process-wide and starts empty with every engine.

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class VirtualAxis {
  public:
    explicit VirtualAxis(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    float GetValue() const { return value_; }
    void Update(float value) { value_ = value; }

  private:
    std::string name_;
    float value_ = 0;
};

class VirtualButton {
  public:
    explicit VirtualButton(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    // Down counts from the next input step: a press made during a frame is "down" for the whole
    // of the following frame, a press from the input script for the frame it is given in.
    void Pressed();
    void Released();
    bool GetButton() const { return held_; }
    bool GetButtonDown() const { return downNow_; }
    bool GetButtonUp() const { return upNow_; }

  private:
    friend class VirtualInput;
    void BeginFrame();

    std::string name_;
    bool held_ = false;
    bool downPending_ = false;
    bool upPending_ = false;
    bool downNow_ = false;
    bool upNow_ = false;
};

class VirtualInput {
  public:
    // --- Axes ---
    static std::shared_ptr<VirtualAxis> RegisterAxis(const std::string& name);
    static void UnregisterAxis(std::string_view name);
    static bool AxisExists(std::string_view name);
    // Whether anything has read the axis (or button) since the engine started.
    static bool AxisWasRead(std::string_view name);
    static bool ButtonWasRead(std::string_view name);
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name) { return GetAxis(name); }
    // Writes the registered axis, registering the name first if nobody has.
    static void SetAxis(const std::string& name, float value);

    // --- Buttons ---
    static std::shared_ptr<VirtualButton> RegisterButton(const std::string& name);
    static bool ButtonExists(std::string_view name);
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);
    static void SetButtonDown(const std::string& name);
    static void SetButtonUp(const std::string& name);

    // The input step of the frame (called by the InputSystem): presses since the last one
    // become this frame's downs and ups.
    static void BeginFrame();
};

}  // namespace engine
