#pragma once
// The player's controls: every action of the aircraft and of the drone, each with two keys of
// the keyboard and two inputs of a controller (a button, or a stick pushed one way). They are
// put in force through the engine's named axes and buttons (engine/input/InputBindings.h), so
// the code that reads "Roll" or "Button up" follows without knowing.
//
// Within one vehicle an input belongs to one action at most: binding one that another action
// has swaps the two. Kept in the store under a key per action, device and slot
// ("Controls_Aircraft_RollLeft_Key1"; docs/store.md), read when the game starts; a damaged
// value falls back to its default with one log line. Every change is saved at once.

#include "engine/input/InputBindings.h"
#include "engine/input/KeyCode.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Skylark {

enum class Vehicle { Aircraft, Drone };
enum class InputDevice { Keyboard, Controller };
inline constexpr int kSlotsPerDevice = 2;

// A key, a controller button, a stick pushed one way, or nothing.
struct ControlInput {
    engine::KeyCode key = engine::KeyCode::None;
    engine::StickDirection stick;

    static ControlInput Key(engine::KeyCode key) { return {key, {}}; }
    static ControlInput Stick(engine::StickAxis axis, int sign) { return {{}, {axis, sign}}; }
    bool empty() const {
        return key == engine::KeyCode::None && stick.axis == engine::StickAxis::None;
    }
    bool operator==(const ControlInput&) const = default;
};

// A named engine axis pushed one way (sign -1 or +1), or a named button (sign 0).
struct InputTarget {
    const char* name;
    int sign;
};

struct ControlAction {
    const char* id;     // in its store keys: "RollLeft"
    const char* label;  // English; the interface translates it
    Vehicle vehicle;
    // What its keys drive, and what its controller inputs drive.
    std::vector<InputTarget> keyTargets;
    std::vector<InputTarget> padTargets;
    std::array<ControlInput, kSlotsPerDevice> defaultKeys;
    std::array<ControlInput, kSlotsPerDevice> defaultPad;

    // An axis takes the sticks; a button only keys and buttons.
    bool TakesSticks() const;
};

// Where an input is bound already.
struct BoundAt {
    int action;
    int slot;
};

class ControlBindings {
public:
    // In the order the options list them: the aircraft's, then the drone's.
    static const std::vector<ControlAction>& Actions();
    static int ActionCount() { return static_cast<int>(Actions().size()); }
    // -1 for an unknown id.
    static int Find(Vehicle vehicle, const std::string& id);

    static ControlInput Get(int action, InputDevice device, int slot);
    // Whether the slot of `device` can hold `input` (a keyboard key on the keyboard; a button,
    // or a stick for an action that takes them, on a controller; nothing anywhere).
    static bool Fits(int action, InputDevice device, const ControlInput& input);
    // The other action of the same vehicle (or the other slot of this one) that has `input` on
    // `device`; nothing when it is free.
    static std::optional<BoundAt> FindUse(int action, InputDevice device, int slot,
                                          const ControlInput& input);
    // Binds `input`; where another slot of the vehicle had it, that slot takes this slot's
    // old input. Stored, saved and in force at once. False, and nothing changes, when it does
    // not fit.
    static bool Bind(int action, InputDevice device, int slot, const ControlInput& input);
    // Every action of both vehicles back to its defaults on `device`.
    static void RestoreDefaults(InputDevice device);

    // Reads the store and puts the bindings in force (start-up, before the first frame).
    static void Load();

    static std::string StoreKey(int action, InputDevice device, int slot);
    // The stored number of an input and back (docs/store.md); nothing for a number that names
    // no input.
    static int32_t Encode(const ControlInput& input);
    static std::optional<ControlInput> Decode(int32_t value);
    // How the options show it: "A", "Space", "←", "D-pad ↑", "Left stick →", "RB"; "—" for
    // nothing. English; Translate() gives the words in the game's language.
    static std::string Describe(const ControlInput& input);
    static std::string DescribeTranslated(const ControlInput& input);

private:
    static void Apply();
    static void Store(int action, InputDevice device);
};

}  // namespace Skylark
