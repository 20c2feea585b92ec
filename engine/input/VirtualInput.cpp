/*
 * Keeps process-wide axes and buttons by name, written by on-screen controls or scripts and read
 * by the game together with the real device of the same name. Reading or setting an unknown name
 * registers it, so either side may come first. Button presses wait as pending until BeginFrame
 * publishes them, so every reader in a frame sees the same edges.
 */
#include "engine/input/VirtualInput.h"

#include "engine/core/ProcessState.h"
#include "engine/input/Input.h"

#include <cmath>
#include <map>
#include <set>

namespace engine {

namespace {

struct Registry : ProcessState {
    // std::less<> allows lookups by string_view without building a string.
    std::map<std::string, std::shared_ptr<VirtualAxis>, std::less<>> axes;
    std::map<std::string, std::shared_ptr<VirtualButton>, std::less<>> buttons;
    // Names something has read, so that a value given to a name nobody reads can be told.
    std::set<std::string, std::less<>> axesRead, buttonsRead;

    void Reset() override {
        axes.clear();
        buttons.clear();
        axesRead.clear();
        buttonsRead.clear();
    }
    // What is registered stays between scenes by design; it is simply dropped with the engine.
    bool IsClean() const override { return true; }
    std::string Describe() const override { return "virtual input"; }
};
Registry registry;

VirtualAxis& AxisOrRegister(const std::string& name) {
    auto found = registry.axes.find(name);
    if (found != registry.axes.end()) return *found->second;
    return *VirtualInput::RegisterAxis(name);
}

VirtualButton& ButtonOrRegister(const std::string& name) {
    auto found = registry.buttons.find(name);
    if (found != registry.buttons.end()) return *found->second;
    return *VirtualInput::RegisterButton(name);
}

}  // namespace

// Repeats are ignored, so a button held down gives one down edge.
void VirtualButton::Pressed() {
    if (held_) return;
    held_ = true;
    downPending_ = true;
}

void VirtualButton::Released() {
    if (!held_) return;
    held_ = false;
    upPending_ = true;
}

// A press and release between two calls publish both edges in the same frame, though held_ is
// already false. Each edge lasts until the next call.
void VirtualButton::BeginFrame() {
    downNow_ = downPending_;
    upNow_ = upPending_;
    downPending_ = upPending_ = false;
}

// Replaces any axis of that name. An older handle stays valid for its holder, but its updates no
// longer reach readers of the name.
std::shared_ptr<VirtualAxis> VirtualInput::RegisterAxis(const std::string& name) {
    auto axis = std::make_shared<VirtualAxis>(name);
    registry.axes[name] = axis;
    return axis;
}

// Removes whatever is registered under the name, whoever registered it; an unknown name is
// ignored.
void VirtualInput::UnregisterAxis(std::string_view name) {
    auto found = registry.axes.find(name);
    if (found != registry.axes.end()) registry.axes.erase(found);
}

bool VirtualInput::AxisExists(std::string_view name) {
    return registry.axes.contains(name);
}

bool VirtualInput::AxisWasRead(std::string_view name) {
    return registry.axesRead.contains(name);
}

bool VirtualInput::ButtonWasRead(std::string_view name) {
    return registry.buttonsRead.contains(name);
}

// The larger deflection wins with its sign kept: 0.3 here against -0.8 on the device reads -0.8. A
// tie goes to the virtual value.
float VirtualInput::GetAxis(const std::string& name) {
    if (!registry.axesRead.contains(name)) registry.axesRead.insert(name);
    float value = AxisOrRegister(name).GetValue();
    if (!Input::HasAxis(name)) return value;
    float device = Input::GetAxis(name);
    return std::fabs(device) > std::fabs(value) ? device : value;
}

void VirtualInput::SetAxis(const std::string& name, float value) {
    AxisOrRegister(name).Update(value);
}

std::shared_ptr<VirtualButton> VirtualInput::RegisterButton(const std::string& name) {
    auto button = std::make_shared<VirtualButton>(name);
    registry.buttons[name] = button;
    return button;
}

bool VirtualInput::ButtonExists(std::string_view name) {
    return registry.buttons.contains(name);
}

// Either source is enough. Input is asked only for names it has.
bool VirtualInput::GetButton(const std::string& name) {
    if (!registry.buttonsRead.contains(name)) registry.buttonsRead.insert(name);
    if (ButtonOrRegister(name).GetButton()) return true;
    return Input::HasButton(name) && Input::GetButton(name);
}

bool VirtualInput::GetButtonDown(const std::string& name) {
    if (!registry.buttonsRead.contains(name)) registry.buttonsRead.insert(name);
    if (ButtonOrRegister(name).GetButtonDown()) return true;
    return Input::HasButton(name) && Input::GetButtonDown(name);
}

bool VirtualInput::GetButtonUp(const std::string& name) {
    if (!registry.buttonsRead.contains(name)) registry.buttonsRead.insert(name);
    if (ButtonOrRegister(name).GetButtonUp()) return true;
    return Input::HasButton(name) && Input::GetButtonUp(name);
}

void VirtualInput::SetButtonDown(const std::string& name) {
    ButtonOrRegister(name).Pressed();
}
void VirtualInput::SetButtonUp(const std::string& name) {
    ButtonOrRegister(name).Released();
}

void VirtualInput::BeginFrame() {
    for (auto& [name, button] : registry.buttons)
        button->BeginFrame();
}

}  // namespace engine
