#pragma once
// The options' controls page: every action of the aircraft or of the drone with its two keys and
// its two controller inputs (ControlBindings.h). Pressing one of them listens for the next press
// of that device and binds it; a press another action of the vehicle has asks first whether to
// swap the two. "Restore defaults" under each device puts that device back as it comes. The
// aircraft's view also shows the flight preferences the controls panel keeps (invert pitch,
// mouse and tilt steering).
//
// The rows are copies of `rowTemplate`, one per action of the vehicle with the most, laid down
// `rowPitch` canvas units apart; each row has a "Label" Text and four buttons "Key1", "Key2",
// "Pad1", "Pad2", each with a "Label" Text.

#include "game/options/ControlBindings.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <optional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Selectable;
class Text;
class Toggle;
}  // namespace engine

namespace Skylark {

class ControlsPage : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> rowTemplate;
    float rowPitch = 28;
    // Aircraft, drone (in a toggle group; each calls ShowVehicle with its index).
    std::vector<engine::Ref<engine::Toggle>> vehicles;
    // Shown with the aircraft only.
    engine::Ref<engine::GameObject> flightPreferences;
    engine::Ref<engine::Toggle> invertPitch;
    engine::Ref<engine::Toggle> mouseSteering;
    engine::Ref<engine::Toggle> tiltSteering;
    // What the page is waiting for, or what it has just done.
    engine::Ref<engine::Text> status;
    // The question when a press is taken already: its text, and the button that swaps.
    engine::Ref<engine::GameObject> conflict;
    engine::Ref<engine::Text> conflictText;
    engine::Ref<engine::Button> swap;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void ShowVehicle(int vehicle);
    // Starts listening for a new input of the shown vehicle's `row`-th action.
    void Listen(int row, InputDevice device, int slot);
    void Swap();
    void KeepBindings();
    void RestoreKeyboard() { Restore(InputDevice::Keyboard); }
    void RestoreController() { Restore(InputDevice::Controller); }
    void SetInvertPitch(bool on);
    void SetMouseSteering(bool on);
    void SetTiltSteering(bool on);

    bool listening() const { return listening_.has_value(); }

    static void Reflect(engine::TypeBuilder<ControlsPage>& type);

private:
    struct Target {
        int action;
        InputDevice device;
        int slot;
    };

    void BuildRows();
    void Restore(InputDevice device);
    void Take(const ControlInput& input);
    void StopListening();
    void CloseConflict();
    // Every row, toggle and text as the bindings and preferences are now.
    void Refresh();
    void Say(const std::string& english, const std::string& name = {},
             const std::string& other = {});
    std::vector<int> ShownActions() const;

    Vehicle vehicle_ = Vehicle::Aircraft;
    std::vector<engine::Ref<engine::GameObject>> rows_;
    std::optional<Target> listening_;
    std::optional<Target> pending_;  // waiting for the answer to the conflict
    ControlInput pendingInput_;
    engine::Ref<engine::Selectable> returnFocus_;  // the input the question is about
};

}  // namespace Skylark
