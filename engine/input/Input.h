#pragma once
// Device input as the game reads it: keys, mouse, touches, accelerometer, gyroscope, the named
// engine axes and buttons, and the screen size. Everything reads this frame's state, taken by
// the InputSystem module at the input step of the frame; without an InputSystem every query
// reads as nothing pressed, zero, and a 1280 x 720 screen.
//
// Positions are in screen pixels with the origin at the bottom left.

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    // Movement since the last frame.
    Vector2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

// The device's rotation sensor. Reads zero until the game enables it.
struct Gyroscope {
    bool enabled = false;
    // Radians per second about the device's x, y and z axes.
    Vector3 rotationRate{0, 0, 0};
    // The same with the sensor's drift removed (the platform reports no drift, so they agree).
    Vector3 rotationRateUnbiased{0, 0, 0};
    // The device's attitude, integrated from the rotation rate since it was enabled.
    Quaternion attitude{1, 0, 0, 0};
};

// A press, drag step or release of one pointer (a touch; on the desktop the left mouse button
// is touch 0), in the order they happened; what the user interface routes to its widgets.
struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Down;
    int pointerId = 0;
    Vector2 position{0, 0};
};

// A game controller plugged in or pulled out, with the name its driver gives it.
struct ControllerChange {
    bool connected = true;
    std::string name;
};

class Input {
  public:
    // Held now / went down this frame / went up this frame.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();

    // A named engine axis in -1..1 (docs/controls.md lists them). Key-driven axes move toward
    // their target at a fixed rate; an unknown name reads 0 and is reported once.
    static float GetAxis(std::string_view name);
    // The same without the keyboard's smoothing: -1, 0 or 1 from keys, the stick as it is.
    static float GetAxisRaw(std::string_view name);
    static bool HasAxis(std::string_view name);
    // A named engine button ("Cancel", "Brakes"); an unknown name reads false, reported once.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static bool HasButton(std::string_view name);

    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static Vector3 mousePosition();
    // Wheel notches this frame; positive is away from the player.
    static Vector2 mouseScrollDelta();

    // This frame's touches in the order they began; a touch that ended this frame is still in
    // the list with phase Ended.
    static int touchCount();
    // Out of range gives a default touch (id -1).
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static const std::vector<PointerEvent>& pointerEvents();
    // Whether a finger has touched the screen in this run: any touch on a phone; on the desktop
    // any touch but touch 0, which is the left mouse button.
    static bool touchScreenUsed();

    // In units of gravity; a device lying still on its back reads (0, 0, -1), held upright
    // (0, -1, 0).
    static Vector3 acceleration();

    // Game controllers connected now, and those plugged in or pulled out this frame.
    static int controllerCount();
    static const std::vector<ControllerChange>& controllerChanges();
    static Gyroscope& gyro();
};

class Screen {
  public:
    static int width();
    static int height();
};

}  // namespace engine
