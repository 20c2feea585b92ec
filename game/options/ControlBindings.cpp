/*
 * Holds which keys, controller buttons and stick directions drive each action of the aircraft and
 * the drone, and hands them to the engine's input bindings. A fixed action table gives names,
 * targets and defaults; a parallel table holds the inputs in force, addressed by action index,
 * device and slot. Load fills that table from the preferences and repairs it, while Bind and
 * RestoreDefaults change it. What they change reaches the engine through Apply, which rebuilds the
 * driven axes and buttons from the whole table. Store writes only inputs that differ from the
 * defaults.
 */
#include "game/options/ControlBindings.h"

#include "game/options/Localization.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/store/Prefs.h"

#include <algorithm>
#include <map>

namespace Skylark {

namespace {

using engine::KeyCode;
using engine::StickAxis;
using K = KeyCode;

ControlInput Key(KeyCode key) {
    return ControlInput::Key(key);
}
ControlInput Stick(StickAxis axis, int sign) {
    return ControlInput::Stick(axis, sign);
}
// Marks an unused slot. It has to stay above the global held, whose construction copies it by way
// of MakeActions: globals of one file are initialised in the order they are written.
const ControlInput None{};

// clang-format off
std::vector<ControlAction> MakeActions() {
    const Vehicle air = Vehicle::Aircraft;
    const Vehicle drone = Vehicle::Drone;
    // In a target, sign 0 names an engine button, while 1 and -1 name the positive and negative
    // side of an axis. The keyboard's targets come before the controller's, and the default inputs
    // follow in the same order. The two vehicles share no target name, so W can stand for both
    // "Nose down" and "Forward" without mixing their axes.
    return {
        {"RollLeft",  "Roll left",  air, {{"Roll", -1}},  {{"Roll", -1}},
         {Key(K::A), Key(K::LeftArrow)},  {Stick(StickAxis::LeftX, -1), None}},
        {"RollRight", "Roll right", air, {{"Roll", 1}},   {{"Roll", 1}},
         {Key(K::D), Key(K::RightArrow)}, {Stick(StickAxis::LeftX, 1), None}},
        // Pushing forward lowers the nose, as on a flight stick.
        {"NoseDown",  "Nose down",  air, {{"Pitch", 1}},  {{"Pitch", 1}},
         {Key(K::W), Key(K::UpArrow)},    {Stick(StickAxis::LeftY, 1), None}},
        {"NoseUp",    "Nose up",    air, {{"Pitch", -1}}, {{"Pitch", -1}},
         {Key(K::S), Key(K::DownArrow)},  {Stick(StickAxis::LeftY, -1), None}},
        {"YawLeft",   "Yaw left",  air, {{"Yaw", -1}}, {{"Yaw", -1}},
         {Key(K::Q), None},               {Stick(StickAxis::RightX, -1), None}},
        {"YawRight",  "Yaw right", air, {{"Yaw", 1}},  {{"Yaw", 1}},
         {Key(K::E), None},               {Stick(StickAxis::RightX, 1), None}},
        {"Brakes",    "Brakes", air, {{"Brakes", 0}}, {{"Brakes", 0}},
         {Key(K::Space), Key(K::LeftShift)}, {Key(K::PadB), Key(K::PadLeftTrigger)}},
        {"Pause",     "Pause",      air, {{"Cancel", 0}}, {{"Cancel", 0}},
         {Key(K::Escape), None},          {Key(K::PadBack), Key(K::PadStart)}},

        {"Forward",   "Forward",    drone, {{"Vertical", 1}},  {{"Vertical", 1}},
         {Key(K::W), Key(K::UpArrow)},    {Stick(StickAxis::LeftY, 1), None}},
        {"Back",      "Backward",       drone, {{"Vertical", -1}}, {{"Vertical", -1}},
         {Key(K::S), Key(K::DownArrow)},  {Stick(StickAxis::LeftY, -1), None}},
        // The same keys turn in the analog mode, where the right stick gives the turn rate.
        {"TurnLeft",  "Turn left",  drone, {{"Horizontal", -1}, {"Horizontal_Right", -1}},
         {{"Horizontal", -1}},
         {Key(K::J), Key(K::LeftArrow)},  {Stick(StickAxis::LeftX, -1), None}},
        {"TurnRight", "Turn right", drone, {{"Horizontal", 1}, {"Horizontal_Right", 1}},
         {{"Horizontal", 1}},
         {Key(K::L), Key(K::RightArrow)}, {Stick(StickAxis::LeftX, 1), None}},
        {"Climb",     "Climb",      drone, {{"Button up", 0}},   {{"Button up", 0}},
         {Key(K::I), None},               {Key(K::PadRightShoulder), Key(K::PadUp)}},
        {"Sink",      "Sink",       drone, {{"Button down", 0}}, {{"Button down", 0}},
         {Key(K::K), None},               {Key(K::PadLeftShoulder), Key(K::PadDown)}},
        {"SlideLeft", "Slide left", drone, {{"Button left", 0}},  {{"Button left", 0}},
         {Key(K::A), None},               {None, None}},
        {"SlideRight", "Slide right", drone, {{"Button right", 0}}, {{"Button right", 0}},
         {Key(K::D), None},               {None, None}},
        // A slide that also shows the passage animation.
        {"PassageLeft",  "Passage left",  drone,
         {{"Button left", 0}, {"Passage left", 0}},   {{"Button left", 0}, {"Passage left", 0}},
         {Key(K::Q), None},               {Key(K::PadLeft), None}},
        {"PassageRight", "Passage right", drone,
         {{"Button right", 0}, {"Passage right", 0}}, {{"Button right", 0}, {"Passage right", 0}},
         {Key(K::E), None},               {Key(K::PadRight), None}},
        {"TwirlLeft",  "Twirl left",  drone, {{"Twirl left", 0}},  {{"Twirl left", 0}},
         {Key(K::U), None},               {Key(K::PadX), None}},
        {"TwirlRight", "Twirl right", drone, {{"Twirl right", 0}}, {{"Twirl right", 0}},
         {Key(K::O), None},               {Key(K::PadB), None}},
    };
}
// clang-format on

bool IsKeyboardKey(KeyCode key) {
    // Codes from Mouse0 up to the one before PadA belong to neither device, so they cannot be
    // bound here and Apply leaves them in the engine's lists.
    return key > K::None && key < K::Mouse0;
}
bool IsControllerButton(KeyCode key) {
    return key >= K::PadA && key < K::Count;
}
bool OnDevice(InputDevice device, KeyCode key) {
    return device == InputDevice::Keyboard ? IsKeyboardKey(key) : IsControllerButton(key);
}

using Slots = std::array<ControlInput, kSlotsPerDevice>;
// One action's inputs in force. Its place in held.actions is the action's index in
// ControlBindings::Actions(), so the two lists must keep the same length and order.
struct Bound {
    Slots keys;
    Slots pad;
};

// The bindings in force: the defaults again with every engine, until Load reads the store's.
class HeldBindings : public engine::ProcessState {
public:
    std::vector<Bound> actions = Defaults();

    // Runs while globals are still being initialised, which works because Actions() builds its
    // table on the first call.
    static std::vector<Bound> Defaults() {
        std::vector<Bound> defaults;
        for (const ControlAction& action : ControlBindings::Actions())
            defaults.push_back({action.defaultKeys, action.defaultPad});
        return defaults;
    }
    // Only the held table goes back here; the stored preferences and the engine's bindings are not
    // touched.
    void Reset() override { actions = Defaults(); }
    bool IsClean() const override { return true; }
    std::string Describe() const override { return "control bindings"; }
};
HeldBindings held;

// Gives the slots themselves, not a copy. Writing through the reference changes only the held
// table, so Store and Apply have to follow. The index is not checked.
Slots& SlotsOf(int action, InputDevice device) {
    Bound& bound = held.actions[static_cast<size_t>(action)];
    return device == InputDevice::Keyboard ? bound.keys : bound.pad;
}

const Slots& DefaultsOf(int action, InputDevice device) {
    const ControlAction& a = ControlBindings::Actions()[static_cast<size_t>(action)];
    return device == InputDevice::Keyboard ? a.defaultKeys : a.defaultPad;
}

// The lists can differ: the drone's turn keys also drive "Horizontal_Right", while its stick
// inputs drive "Horizontal" alone.
const std::vector<InputTarget>& TargetsOf(const ControlAction& action, InputDevice device) {
    return device == InputDevice::Keyboard ? action.keyTargets : action.padTargets;
}

// Keyboard first: Apply walks the devices in this order, so an engine button lists its bound keys
// before its bound controller buttons.
constexpr InputDevice kDevices[] = {InputDevice::Keyboard, InputDevice::Controller};

// Part of the preference key built by StoreKey, so changing a word here would orphan the bindings
// players have saved.
const char* VehicleName(Vehicle vehicle) {
    return vehicle == Vehicle::Aircraft ? "Aircraft" : "Drone";
}

// Used in Load's log messages only, unlike VehicleName, which goes into the store.
const char* DeviceWord(InputDevice device) {
    return device == InputDevice::Keyboard ? "keyboard" : "controller";
}

// Stored numbers: a key or a controller button is its number in KeyCode; a stick direction is
// 1000 + 10 x the stick axis (1 left X, 2 left Y, 3 right X, 4 right Y) + 1 for the positive way
// (right, up) or 2 for the negative one.
constexpr int32_t kStickCodes = 1000;

// --- How inputs are shown ---

const char* KeyLabel(KeyCode key) {
    // These labels are also the English texts that Named passes to the translation. The D-pad
    // buttons are not listed because Compound names them before this function is asked.
    switch (key) {
        case K::Space:
            return "Space";
        case K::Return:
            return "Enter";
        case K::Escape:
            return "Esc";
        case K::Tab:
            return "Tab";
        case K::Backspace:
            return "Backspace";
        case K::Delete:
            return "Delete";
        case K::Insert:
            return "Insert";
        case K::Home:
            return "Home";
        case K::End:
            return "End";
        case K::PageUp:
            return "Page Up";
        case K::PageDown:
            return "Page Down";
        case K::LeftArrow:
            return "←";
        case K::RightArrow:
            return "→";
        case K::UpArrow:
            return "↑";
        case K::DownArrow:
            return "↓";
        case K::LeftShift:
            return "Left Shift";
        case K::RightShift:
            return "Right Shift";
        case K::LeftControl:
            return "Left Ctrl";
        case K::RightControl:
            return "Right Ctrl";
        case K::LeftAlt:
            return "Left Alt";
        case K::RightAlt:
            return "Right Alt";
        case K::Minus:
            return "-";
        case K::Equals:
            return "=";
        case K::Comma:
            return ",";
        case K::Period:
            return ".";
        case K::Slash:
            return "/";
        // The names printed on the usual controller.
        case K::PadA:
            return "A";
        case K::PadB:
            return "B";
        case K::PadX:
            return "X";
        case K::PadY:
            return "Y";
        case K::PadBack:
            return "Back";
        case K::PadStart:
            return "Start";
        case K::PadGuide:
            return "Guide";
        case K::PadLeftStick:
            return "LS click";
        case K::PadRightStick:
            return "RS click";
        case K::PadLeftShoulder:
            return "LB";
        case K::PadRightShoulder:
            return "RB";
        case K::PadLeftTrigger:
            return "LT";
        case K::PadRightTrigger:
            return "RT";
        default:
            // Null tells Named to fall back on the engine's own name for the key.
            return nullptr;
    }
}

// The word and the arrow of a two-part name ("D-pad", "↑").
struct TwoPart {
    const char* word;
    const char* arrow;
};

// Gives the name for D-pad buttons and stick directions, and nothing for other inputs, which Named
// then treats as single keys.
std::optional<TwoPart> Compound(const ControlInput& input) {
    switch (input.key) {
        case K::PadUp:
            return TwoPart{"D-pad", "↑"};
        case K::PadDown:
            return TwoPart{"D-pad", "↓"};
        case K::PadLeft:
            return TwoPart{"D-pad", "←"};
        case K::PadRight:
            return TwoPart{"D-pad", "→"};
        default:
            break;
    }
    const engine::StickDirection& stick = input.stick;
    bool horizontal = stick.axis == StickAxis::LeftX || stick.axis == StickAxis::RightX;
    // A negative sign points left on a horizontal axis and down on a vertical one: LeftX with -1
    // gives "←", LeftY with 1 gives "↑". With no stick axis the arrow is worked out but not used.
    const char* arrow = horizontal ? (stick.sign < 0 ? "←" : "→") : (stick.sign < 0 ? "↓" : "↑");
    switch (stick.axis) {
        case StickAxis::LeftX:
        case StickAxis::LeftY:
            return TwoPart{"Left stick", arrow};
        case StickAxis::RightX:
        case StickAxis::RightY:
            return TwoPart{"Right stick", arrow};
        case StickAxis::None:
            break;
    }
    return std::nullopt;
}

// Tries the empty slot, then the two-part names, then the fixed labels, and last the engine's key
// name. A stick direction carries no key, so it must be caught by Compound before the key lookups.
std::string Named(const ControlInput& input, bool translated) {
    // Only words go through here; the arrow of a two-part name, the dash of an empty slot and the
    // engine's key names are the same in every language.
    auto word = [translated](const std::string& english) {
        return translated ? Localization::Translate(english) : english;
    };
    if (input.empty()) return "—";
    if (std::optional<TwoPart> parts = Compound(input))
        return word(parts->word) + " " + parts->arrow;
    if (const char* label = KeyLabel(input.key)) return word(label);
    // Letters, digits and F-keys: their content name in capitals.
    std::string name = engine::KeyName(input.key);
    // The lambda takes an unsigned char because toupper is undefined for negative values, which a
    // plain char may hold for bytes above 127.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

}  // namespace

// A stick can drive only the sides of an axis, so one button target among the controller targets
// rules it out: "Roll left" takes sticks, "Brakes" does not. An empty target list would count as
// taking them.
bool ControlAction::TakesSticks() const {
    return std::all_of(padTargets.begin(), padTargets.end(),
                       [](const InputTarget& target) { return target.sign != 0; });
}

const std::vector<ControlAction>& ControlBindings::Actions() {
    // Built on first use and never changed afterwards, so action indices and references into the
    // table stay valid for the whole run.
    static const std::vector<ControlAction> actions = MakeActions();
    return actions;
}

// Ids are looked up within one vehicle. The result is the index the other methods expect, or -1
// when there is no such action; only Bind checks for that itself.
int ControlBindings::Find(Vehicle vehicle, const std::string& id) {
    for (int i = 0; i < ActionCount(); ++i)
        if (Actions()[static_cast<size_t>(i)].vehicle == vehicle &&
            id == Actions()[static_cast<size_t>(i)].id)
            return i;
    return -1;
}

// Returns a copy, so a caller keeps the old input even after the slot is overwritten. Action and
// slot must be in range.
ControlInput ControlBindings::Get(int action, InputDevice device, int slot) {
    return SlotsOf(action, device)[static_cast<size_t>(slot)];
}

bool ControlBindings::Fits(int action, InputDevice device, const ControlInput& input) {
    // Any slot may be emptied, on either device.
    if (input.empty()) return true;
    // The stick test comes first, so an input carrying both a stick axis and a key is refused. A
    // direction needs a sign of exactly 1 or -1, since zero would point nowhere.
    if (input.stick.axis != StickAxis::None)
        return device == InputDevice::Controller && input.key == K::None &&
               (input.stick.sign == 1 || input.stick.sign == -1) &&
               Actions()[static_cast<size_t>(action)].TakesSticks();
    return OnDevice(device, input.key);
}

std::optional<BoundAt> ControlBindings::FindUse(int action, InputDevice device, int slot,
                                                const ControlInput& input) {
    // Without this, every unused slot would count as a second use of the same input.
    if (input.empty()) return std::nullopt;
    Vehicle vehicle = Actions()[static_cast<size_t>(action)].vehicle;
    for (int other = 0; other < ActionCount(); ++other) {
        // The vehicles are separate: A may roll the aircraft and slide the drone at once.
        if (Actions()[static_cast<size_t>(other)].vehicle != vehicle) continue;
        // The action's own other slot does count as a use; only the very slot asked about is left
        // out.
        for (int s = 0; s < kSlotsPerDevice; ++s)
            if ((other != action || s != slot) && Get(other, device, s) == input)
                return BoundAt{other, s};
    }
    return std::nullopt;
}

bool ControlBindings::Bind(int action, InputDevice device, int slot, const ControlInput& input) {
    // The range tests must stand before Fits, which indexes the action table without checking.
    if (action < 0 || action >= ActionCount() || slot < 0 || slot >= kSlotsPerDevice ||
        !Fits(action, device, input))
        return false;
    ControlInput old = Get(action, device, slot);
    // Nothing changes, so there is no write to the preferences and no rebuild, yet the caller
    // still hears success.
    if (old == input) return true;
    if (std::optional<BoundAt> use = FindUse(action, device, slot, input)) {
        SlotsOf(use->action, device)[static_cast<size_t>(use->slot)] = old;
        Store(use->action, device);
    }
    SlotsOf(action, device)[static_cast<size_t>(slot)] = input;
    Store(action, device);
    // Saved once, after the stores above, and before the engine takes over the new bindings.
    engine::Prefs::Save();
    Apply();
    return true;
}

// Covers both vehicles but a single device. As each slot now equals its default, Store removes the
// saved keys instead of writing the default values out.
void ControlBindings::RestoreDefaults(InputDevice device) {
    for (int action = 0; action < ActionCount(); ++action) {
        SlotsOf(action, device) = DefaultsOf(action, device);
        Store(action, device);
    }
    engine::Prefs::Save();
    Apply();
}

void ControlBindings::Load() {
    bool repaired = false;
    for (int action = 0; action < ActionCount(); ++action)
        for (InputDevice device : kDevices)
            for (int slot = 0; slot < kSlotsPerDevice; ++slot) {
                ControlInput fallback = DefaultsOf(action, device)[static_cast<size_t>(slot)];
                ControlInput& bound = SlotsOf(action, device)[static_cast<size_t>(slot)];
                // The default goes in first, so a slot without a usable stored value ends on it,
                // even when Load runs again over changed bindings.
                bound = fallback;
                std::string key = StoreKey(action, device, slot);
                // A missing key means the default. It is the normal case, not damage, so nothing
                // is logged or repaired.
                if (!engine::Prefs::HasKey(key)) continue;
                int32_t value = engine::Prefs::GetInt(key);
                std::optional<ControlInput> decoded = Decode(value);
                // A number can decode and still be wrong for its place, such as a keyboard key
                // stored for the controller or a stick direction stored for "Brakes".
                if (decoded && Fits(action, device, *decoded)) {
                    bound = *decoded;
                    continue;
                }
                engine::Log::Info("Controls: \"" + key + "\" holds " + std::to_string(value) +
                                  ", which is not an input of the " + DeviceWord(device) +
                                  " for this action; " + Describe(fallback) + " is used");
                // Removing the bad value keeps the same message from coming back at the next
                // start.
                engine::Prefs::DeleteKey(key);
                repaired = true;
            }
    // An input bound twice in one vehicle can only come from a damaged store: that vehicle's
    // inputs of that device are back to their defaults.
    for (Vehicle vehicle : {Vehicle::Aircraft, Vehicle::Drone})
        for (InputDevice device : kDevices) {
            // This check needs the first pass to be complete, because a stored input can also
            // clash with a default. If only "Roll left" is stored, as D, it meets the D that "Roll
            // right" has by default, and the aircraft's keyboard inputs are all reset. The drone
            // and the controller keep theirs.
            std::optional<ControlInput> twice;
            for (int action = 0; action < ActionCount() && !twice; ++action) {
                if (Actions()[static_cast<size_t>(action)].vehicle != vehicle) continue;
                for (int slot = 0; slot < kSlotsPerDevice && !twice; ++slot) {
                    ControlInput input = Get(action, device, slot);
                    std::optional<BoundAt> use = FindUse(action, device, slot, input);
                    if (use) twice = input;
                }
            }
            if (!twice) continue;
            engine::Log::Info(std::string("Controls: the store binds ") + Describe(*twice) +
                              " twice for the " +
                              (vehicle == Vehicle::Aircraft ? "aircraft" : "drone") + "; its " +
                              DeviceWord(device) + " controls are back to their defaults");
            // One reset is enough: within a vehicle and device the default table uses no input
            // twice.
            for (int action = 0; action < ActionCount(); ++action) {
                if (Actions()[static_cast<size_t>(action)].vehicle != vehicle) continue;
                SlotsOf(action, device) = DefaultsOf(action, device);
                Store(action, device);
            }
            repaired = true;
        }
    if (repaired) engine::Prefs::Save();
    // Runs even when nothing was stored, so the engine gets the action table's defaults and not
    // just its own.
    Apply();
}

std::string ControlBindings::StoreKey(int action, InputDevice device, int slot) {
    const ControlAction& a = Actions()[static_cast<size_t>(action)];
    // For the first key of "RollLeft" this gives "Controls_Aircraft_RollLeft_Key1"; slots count
    // from 1 in the name. The id is part of it, so renaming an action loses its saved inputs.
    return std::string("Controls_") + VehicleName(a.vehicle) + "_" + a.id + "_" +
           (device == InputDevice::Keyboard ? "Key" : "Pad") + std::to_string(slot + 1);
}

int32_t ControlBindings::Encode(const ControlInput& input) {
    // Left stick to the left is 1000 + 10 x 1 + 2 = 1012, right stick up is 1000 + 10 x 4 + 1 =
    // 1041. Saved bindings hold these numbers, so renumbering KeyCode or StickAxis would change
    // what they mean.
    if (input.stick.axis != StickAxis::None)
        return kStickCodes + 10 * static_cast<int32_t>(input.stick.axis) +
               (input.stick.sign < 0 ? 2 : 1);
    return static_cast<int32_t>(input.key);
}

std::optional<ControlInput> ControlBindings::Decode(int32_t value) {
    // Zero is a slot the player left empty. It has to be told apart from a missing key, which
    // brings the default back.
    if (value == 0) return ControlInput{};
    // Keys are tried before sticks, so the key codes must stay below 1011, the lowest stick
    // number. The range test also comes before the cast to KeyCode.
    if (value > 0 && value < engine::kKeyCodeCount) {
        auto key = static_cast<KeyCode>(value);
        if (IsKeyboardKey(key) || IsControllerButton(key)) return ControlInput::Key(key);
        return std::nullopt;
    }
    int32_t stick = value - kStickCodes;
    // Undoes Encode: 1012 leaves 12, so axis 1 and way 2, the left stick to the left. 1013 is
    // refused because 3 is no way, 1001 because its axis is 0.
    int32_t axis = stick / 10, way = stick % 10;
    if (stick < 0 || axis < 1 || axis > engine::kStickAxisCount || (way != 1 && way != 2))
        return std::nullopt;
    return ControlInput::Stick(static_cast<StickAxis>(axis), way == 1 ? 1 : -1);
}

std::string ControlBindings::Describe(const ControlInput& input) {
    return Named(input, false);
}

std::string ControlBindings::DescribeTranslated(const ControlInput& input) {
    return Named(input, true);
}

// Writes all slots of one action on one device from the held table, so that table must be updated
// first. It neither saves nor applies; the callers do both once, after their last change.
void ControlBindings::Store(int action, InputDevice device) {
    for (int slot = 0; slot < kSlotsPerDevice; ++slot) {
        std::string key = StoreKey(action, device, slot);
        ControlInput input = Get(action, device, slot);
        // Deleting the key of a default lets an unchanged slot follow the action table if its
        // defaults are ever altered.
        if (input == DefaultsOf(action, device)[static_cast<size_t>(slot)])
            engine::Prefs::DeleteKey(key);
        else
            engine::Prefs::SetInt(key, Encode(input));
    }
}

// Each engine name an action drives takes its inputs from the actions: the part of its default
// binding that belongs to a device some action drives it from is replaced by those actions'
// inputs, the rest (a name or a device no action drives, the mouse) stays as it comes.
void ControlBindings::Apply() {
    std::map<std::string, engine::AxisBinding> axes;
    std::map<std::string, std::vector<KeyCode>> buttons;
    // The first mention of a name copies the engine's default binding; try_emplace then leaves the
    // entry alone, so later calls see what was already removed or added. Each target name must
    // have an engine default of its kind, button or axis, because the result is used unchecked.
    auto keysOf = [&](const InputTarget& target) -> std::vector<KeyCode>& {
        if (target.sign == 0)
            return buttons
                .try_emplace(target.name, *engine::InputBindings::DefaultButton(target.name))
                .first->second;
        engine::AxisBinding& axis =
            axes.try_emplace(target.name, *engine::InputBindings::DefaultAxis(target.name))
                .first->second;
        return target.sign < 0 ? axis.negative : axis.positive;
    };
    // Expects the axis entry to exist already; the first loop below creates it by calling keysOf
    // before this.
    auto sticksOf = [&](const InputTarget& target) -> std::vector<engine::StickDirection>& {
        engine::AxisBinding& axis = axes.at(target.name);
        return target.sign < 0 ? axis.negativeSticks : axis.positiveSticks;
    };
    // All clearing is done before any filling, because actions share targets. "Slide left" and
    // "Passage left" both drive "Button left": handled one after the other, the second would wipe
    // the first one's A, whereas now the button ends with both A and Q.
    for (const ControlAction& action : Actions())
        for (InputDevice device : kDevices)
            for (const InputTarget& target : TargetsOf(action, device)) {
                std::erase_if(keysOf(target), [device](KeyCode k) { return OnDevice(device, k); });
                // Sticks are cleared only on axes that a controller target names, so
                // "Horizontal_Right", driven from the keyboard alone, keeps its default sticks.
                if (device == InputDevice::Controller && target.sign != 0) sticksOf(target).clear();
            }
    for (InputDevice device : kDevices)
        for (int index = 0; index < ActionCount(); ++index) {
            const ControlAction& action = Actions()[static_cast<size_t>(index)];
            for (const ControlInput& input : SlotsOf(index, device)) {
                if (input.empty()) continue;
                for (const InputTarget& target : TargetsOf(action, device)) {
                    if (input.key != K::None)
                        keysOf(target).push_back(input.key);
                    else
                        sticksOf(target).push_back(input.stick);
                }
            }
        }
    // The engine receives finished bindings only, after both loops. The local copies are moved
    // out, so nothing may read them after this.
    for (auto& [name, binding] : axes)
        engine::InputBindings::SetAxis(name, std::move(binding));
    for (auto& [name, keys] : buttons)
        engine::InputBindings::SetButton(name, std::move(keys));
}

}  // namespace Skylark
