/*
 * Keeps the published axes and buttons in one process-wide set of maps, which the setters fill and
 * the getters search by name. A getter combines the published value with the engine's input of the
 * same name, and falls back to a logged zero or false when neither exists. HasAxis and HasButton
 * look at the published names alone, not at the engine's.
 */
#include "engine/input/TouchControls.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace engine {

namespace {

struct Layer : ProcessState {
    std::map<std::string, float, std::less<>> axes;
    std::map<std::string, bool, std::less<>> buttons;
    // Names already logged; IsClean leaves them out because they are log history, not published
    // controls.
    std::set<std::string, std::less<>> reported;

    void Reset() override {
        axes.clear();
        buttons.clear();
        reported.clear();
    }
    // The controls remove their names when disabled.
    bool IsClean() const override { return axes.empty() && buttons.empty(); }
    std::string Describe() const override {
        return "touch controls still published (" + std::to_string(axes.size()) + " axes, " +
               std::to_string(buttons.size()) + " buttons)";
    }
};
Layer layer;

// The insert doubles as the test: it fails for a name already in the set, so reading a missing
// name every frame logs one line until Reset.
void ReportOnce(std::string_view kind, std::string_view name) {
    if (!layer.reported.insert(std::string(name)).second) return;
    Log::Info("TouchControls: no " + std::string(kind) + " named \"" + std::string(name) +
              "\" is on screen; it reads as released.");
}

}  // namespace

void TouchControls::SetAxis(const std::string& name, float value) {
    // Clamped on writing, so GetAxis can return the stored value as it is.
    layer.axes[name] = std::clamp(value, -1.0f, 1.0f);
}

void TouchControls::RemoveAxis(std::string_view name) {
    auto found = layer.axes.find(name);
    if (found != layer.axes.end()) layer.axes.erase(found);
}

void TouchControls::SetButton(const std::string& name, bool held) {
    layer.buttons[name] = held;
}

void TouchControls::RemoveButton(std::string_view name) {
    auto found = layer.buttons.find(name);
    if (found != layer.buttons.end()) layer.buttons.erase(found);
}

float TouchControls::GetAxis(std::string_view name) {
    auto found = layer.axes.find(name);
    bool device = Input::HasAxis(name);
    if (found == layer.axes.end() && !device) {
        ReportOnce("axis", name);
        return 0;
    }
    float control = found == layer.axes.end() ? 0.0f : found->second;
    float keys = device ? Input::GetAxis(name) : 0.0f;
    // Magnitudes are compared but the signed value is returned: keys at -0.5 beat a control at 0.3
    // and give -0.5. On a tie the on-screen control wins.
    return std::fabs(keys) > std::fabs(control) ? keys : control;
}

bool TouchControls::GetButton(std::string_view name) {
    auto found = layer.buttons.find(name);
    bool device = Input::HasButton(name);
    if (found == layer.buttons.end() && !device) {
        ReportOnce("button", name);
        return false;
    }
    // A published but released button does not hide the device: the engine button is still asked
    // below.
    if (found != layer.buttons.end() && found->second) return true;
    return device && Input::GetButton(name);
}

bool TouchControls::HasAxis(std::string_view name) {
    return layer.axes.contains(name);
}
bool TouchControls::HasButton(std::string_view name) {
    return layer.buttons.contains(name);
}

}  // namespace engine
