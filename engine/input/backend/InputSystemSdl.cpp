// The SDL side of the input module: events turned into queued raw input, and the sensors and
// game controllers opened through SDL. The only file of the input folder that sees SDL.

#include "engine/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

// The handles SDL has open for this input system. Each one in `controllers`, `accelerometer` and
// `gyroscope` is owned here and closed by the deleter; `gyroController` only points at an entry of
// `controllers`.
struct InputSystem::SdlDevices {
    // A pad joins when its added event opens it and must leave this list before its removed event
    // closes it, or the deleter would close the same handle twice.
    std::vector<SDL_GameController*> controllers;
    // The controller whose motion sensor feeds the gyroscope, when the device has none.
    SDL_GameController* gyroController = nullptr;
    // Both sensors stay null on a machine that has none or where opening failed.
    SDL_Sensor* accelerometer = nullptr;
    SDL_Sensor* gyroscope = nullptr;
};

// Does not close `gyroController`, since that pad is already closed through the list. The sensors
// are checked for null because either may never have been opened.
void InputSystem::SdlDevicesDeleter::operator()(SdlDevices* devices) const {
    for (SDL_GameController* controller : devices->controllers)
        SDL_GameControllerClose(controller);
    if (devices->accelerometer) SDL_SensorClose(devices->accelerometer);
    if (devices->gyroscope) SDL_SensorClose(devices->gyroscope);
    delete devices;
}

namespace {

// Letters, digits and function keys are mapped by their offset: SDLK_c is 2 past SDLK_a, so it
// becomes KeyCode::A + 2. This holds only while KeyCode keeps A to Z, Alpha0 to Alpha9 and F1 to
// F12 in unbroken runs, so nothing may be inserted between them. A key without a mapping gives
// None, which HandleSdlEvent drops.
KeyCode FromSdlKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;  // the phone's back key
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_SLASH:
            return KeyCode::Slash;
        default:
            return KeyCode::None;
    }
}

// Pad buttons become key codes too, so they go through the same KeyDown and KeyUp as the keyboard
// and can stand beside keys in one binding.
KeyCode FromSdlControllerButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::PadA;
        case SDL_CONTROLLER_BUTTON_B:
            return KeyCode::PadB;
        case SDL_CONTROLLER_BUTTON_X:
            return KeyCode::PadX;
        case SDL_CONTROLLER_BUTTON_Y:
            return KeyCode::PadY;
        case SDL_CONTROLLER_BUTTON_BACK:
            return KeyCode::PadBack;
        case SDL_CONTROLLER_BUTTON_START:
            return KeyCode::PadStart;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return KeyCode::PadGuide;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return KeyCode::PadLeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return KeyCode::PadRightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return KeyCode::PadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return KeyCode::PadRightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyCode::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyCode::PadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyCode::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyCode::PadRight;
        default:
            return KeyCode::None;
    }
}

// SDL counts left, middle, right, while here right is 1 and middle is 2, so the number cannot
// simply be shifted. Other buttons give -1, and the caller ignores them.
int FromSdlMouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// The raw range is lopsided: -32768 / 32767 comes out just below -1, and the clamp brings it back
// to -1. No dead zone is taken out here.
float StickValue(Sint16 raw) {
    return std::clamp(raw / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

// Keeps the first accelerometer and the first gyroscope that open. A failed open leaves the
// pointer null, so a later sensor of the same type still gets its try. The devices may exist
// already, because a controller event creates them as well.
void InputSystem::OpenDevices() {
    if (!devices_) devices_.reset(new SdlDevices);
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        SDL_SensorType type = SDL_SensorGetDeviceType(i);
        if (type == SDL_SENSOR_ACCEL && !devices_->accelerometer)
            devices_->accelerometer = SDL_SensorOpen(i);
        if (type == SDL_SENSOR_GYRO && !devices_->gyroscope)
            devices_->gyroscope = SDL_SensorOpen(i);
    }
    // Controllers present at start-up also announce themselves with a device-added event.
}

// Resetting runs the deleter, which closes the pads and sensors; a later OpenDevices starts with a
// new, empty set.
void InputSystem::CloseDevices() {
    devices_.reset();
}

// Turns the fractions into pixels with y growing upward: in an 800 by 600 window, (0.25, 0.25)
// becomes (200, 450).
Vector2 InputSystem::SdlFingerPosition(float x, float y) const {
    // SDL gives fractions of the window from the top left.
    return {x * state_.screenWidth, (1.0f - y) * state_.screenHeight};
}

// Gives an SDL finger, whose id can be any 64-bit number, a small touch id that stays the same
// until the finger lifts. Without `allocate`, an unknown finger gets -1 and nothing is stored.
int InputSystem::TouchIdFor(int64_t finger, bool allocate) {
    auto found = fingerIds_.find(finger);
    if (found != fingerIds_.end()) return found->second;
    if (!allocate) return -1;
    // The lowest free id; on the desktop 0 belongs to the mouse.
    int id = Application::isMobilePlatform() ? 0 : 1;
    // Looks through the ids of the fingers now down. With 0 and 1 in use on a phone, lifting
    // finger 0 makes 0 the next id handed out, while the other finger keeps 1.
    auto used = [this](int candidate) {
        return std::any_of(fingerIds_.begin(), fingerIds_.end(),
                           [candidate](const auto& entry) { return entry.second == candidate; });
    };
    while (used(id))
        ++id;
    // The entry must last until the finger-up event, since the moves in between look their id up
    // here.
    fingerIds_[finger] = id;
    return id;
}

void InputSystem::HandleSdlEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Holding a key makes the system send further key-downs; only the first counts as a
            // press.
            if (event.key.repeat) return;
            KeyCode key = FromSdlKey(event.key.keysym.sym);
            if (key == KeyCode::None) return;
            event.type == SDL_KEYDOWN ? KeyDown(key) : KeyUp(key);
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return;  // a touch, which comes itself
            int button = FromSdlMouseButton(event.button.button);
            if (button < 0) return;
            // The pointer is moved before the button changes, so the click lands where it was made
            // even if no motion event came first. SDL measures y from the top: in a window 600
            // high, 150 becomes 450.
            MouseMoveTo(static_cast<float>(event.button.x),
                        static_cast<float>(state_.screenHeight - event.button.y));
            event.type == SDL_MOUSEBUTTONDOWN ? MouseButtonDown(button) : MouseButtonUp(button);
            return;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            MouseMoveTo(static_cast<float>(event.motion.x),
                        static_cast<float>(state_.screenHeight - event.motion.y));
            return;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
            // The precise value keeps the fractions of a notch that touchpads and smooth wheels
            // send.
            float notches = event.wheel.preciseY;
            // With flipped (natural) scrolling SDL reports the opposite sign; negating it undoes
            // that, so both settings give the same sign convention.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            Scroll(notches);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touches SDL makes up from the mouse: the mouse is touch 0 here already.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            // Only a finger-down may take a new id. A move or lift of a finger whose landing was
            // not seen here gets -1 and is ignored.
            int id = TouchIdFor(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (id < 0) return;
            Vector2 at = SdlFingerPosition(event.tfinger.x, event.tfinger.y);
            if (event.type == SDL_FINGERDOWN) TouchDown(id, at.x, at.y);
            if (event.type == SDL_FINGERMOTION) TouchMove(id, at.x, at.y);
            if (event.type == SDL_FINGERUP) {
                // The lift is reported under the old id first; erasing the entry then frees that
                // id for the next finger.
                TouchUp(id, at.x, at.y);
                fingerIds_.erase(event.tfinger.fingerId);
            }
            return;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                SetScreenSize(event.window.data1, event.window.data2);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released while another window has focus never report it.
                for (int i = 1; i < kKeyCodeCount; ++i)
                    if (state_.held[i]) KeyUp(static_cast<KeyCode>(i));
            }
            return;
        // Sensor and controller events are handled apart, and whatever is unknown there too is
        // ignored.
        default:
            HandleSdlDevice(event);
            return;
    }
}

void InputSystem::HandleSdlDevice(const SDL_Event& event) {
    switch (event.type) {
        case SDL_SENSORUPDATE: {
            // The event carries an instance id, which finds a sensor only while it is open; null
            // means there is nothing to read.
            SDL_Sensor* sensor = SDL_SensorFromInstanceID(event.sensor.which);
            if (!sensor) return;
            // Three values, one for each axis. The acceleration is divided by standard gravity and
            // negated, so a resting reading of (0, 9.80665, 0) becomes (0, -1, 0), in units of g.
            const float* data = event.sensor.data;
            if (SDL_SensorGetType(sensor) == SDL_SENSOR_ACCEL) {
                // SDL reports m/s^2 pushing away from the ground; the game reads gravity's pull.
                SetAcceleration(-Vector3{data[0], data[1], data[2]} / SDL_STANDARD_GRAVITY);
            } else if (SDL_SensorGetType(sensor) == SDL_SENSOR_GYRO) {
                // Already in radians per second, so it is passed on without scaling.
                SetGyro({data[0], data[1], data[2]});
            }
            return;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            // A pad can announce itself before OpenDevices has run.
            if (!devices_) devices_.reset(new SdlDevices);
            // In an added event `which` is a device index, as opening needs; in the removed event
            // it is an instance id. The two are not interchangeable.
            SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
            if (!controller) return;
            devices_->controllers.push_back(controller);
            // SDL returns null for a pad without a known name, hence the fallback.
            const char* name = SDL_GameControllerName(controller);
            ControllerConnected(name ? name : "Controller");
            // A phone's own gyroscope comes first; otherwise the first pad that has one steers
            // the look.
            if (!devices_->gyroscope && !devices_->gyroController &&
                SDL_GameControllerHasSensor(controller, SDL_SENSOR_GYRO) &&
                SDL_GameControllerSetSensorEnabled(controller, SDL_SENSOR_GYRO, SDL_TRUE) == 0)
                devices_->gyroController = controller;
            return;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            // Finds the pad only if it was opened here earlier; otherwise there is nothing to
            // release.
            SDL_GameController* gone = SDL_GameControllerFromInstanceID(event.cdevice.which);
            if (!gone || !devices_) return;
            // Taken off the list before the close below, so that the deleter never meets a closed
            // handle.
            std::erase(devices_->controllers, gone);
            if (devices_->gyroController == gone) {
                devices_->gyroController = nullptr;
                // No more readings will come from this pad, so without the zero its last turn rate
                // would stay in force.
                SetGyro({0, 0, 0});
            }
            // The name belongs to the open controller, so it has to be read and used before
            // SDL_GameControllerClose.
            const char* name = SDL_GameControllerName(gone);
            // Releases its buttons and centres its sticks.
            ControllerDisconnected(name ? name : "Controller");
            SDL_GameControllerClose(gone);
            return;
        }
        // Pad sensors are off until enabled, which the added event does for the pad chosen as
        // `gyroController`.
        case SDL_CONTROLLERSENSORUPDATE:
            // Radians per second about the pad's axes, which SDL lines up with a phone's.
            if (event.csensor.sensor == SDL_SENSOR_GYRO)
                SetGyro({event.csensor.data[0], event.csensor.data[1], event.csensor.data[2]});
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            KeyCode key = FromSdlControllerButton(event.cbutton.button);
            if (key == KeyCode::None) return;
            event.type == SDL_CONTROLLERBUTTONDOWN ? KeyDown(key) : KeyUp(key);
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // One event carries one axis, so the other stick values are left as they were.
            float value = StickValue(event.caxis.value);
            switch (event.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    SetStick(StickAxis::LeftX, value);
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    // SDL's stick y grows downward. Negated, a push away from the player (raw
                    // -32768) reads 1, the same way as W and the up arrow on the "Vertical" axis.
                    SetStick(StickAxis::LeftY, -value);
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    SetStick(StickAxis::RightX, value);
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    SetStick(StickAxis::RightY, -value);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    // Triggers act as keys: they run from 0 to 32767 and count as held past half
                    // travel. A raw 20000 gives about 0.61 and is down; 10000 gives about 0.31 and
                    // is up.
                    value > 0.5f ? KeyDown(KeyCode::PadLeftTrigger)
                                 : KeyUp(KeyCode::PadLeftTrigger);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    value > 0.5f ? KeyDown(KeyCode::PadRightTrigger)
                                 : KeyUp(KeyCode::PadRightTrigger);
                    break;
                default:
                    break;
            }
            return;
        }
        default:
            return;
    }
}

}  // namespace engine
