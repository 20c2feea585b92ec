/*
 * Shows the bindings of one vehicle at a time as rows with four slot buttons, and lets the player
 * give a slot a new input. A click starts a capture in the input system, Update polls for its
 * result, and Take either binds it or, when another action has it, holds it back until Swap or
 * KeepBindings answers. The page is thus idle, listening (listening_ set) or asking (pending_
 * set). Bindings and preferences are not copied here: after a change Refresh reads them again from
 * ControlBindings and ControlsPrefs.
 */
#include "game/options/ControlsPage.h"

#include "game/aircraft/ControlsPrefs.h"
#include "game/core/GameType.h"
#include "game/options/Localization.h"
#include "game/options/Options.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace Skylark {

namespace {

struct SlotButton {
    const char* name;
    InputDevice device;
    int slot;
};
// Name is the child of a row that holds the button; its text is looked up under that child as
// "Key1/Label". BuildRows and Refresh both go through this table, so clicks and shown texts stay
// on the same slot.
constexpr SlotButton kSlotButtons[] = {{"Key1", InputDevice::Keyboard, 0},
                                       {"Key2", InputDevice::Keyboard, 1},
                                       {"Pad1", InputDevice::Controller, 0},
                                       {"Pad2", InputDevice::Controller, 1}};

// Null when the child is not there or carries no text, which the callers take as nothing to fill
// in.
engine::Text* TextAt(engine::GameObject& row, const std::string& path) {
    engine::Transform* found = row.transform().Find(path);
    return found ? found->gameObject().GetComponent<engine::Text>() : nullptr;
}

engine::Button* ButtonAt(engine::GameObject& row, const char* name) {
    engine::Transform* found = row.transform().Find(name);
    return found ? found->gameObject().GetComponent<engine::Button>() : nullptr;
}

// The search goes on behind the inserted value, so a value that contains the token itself is not
// replaced again. With a token found at 0 and a value of 9 characters, the next search starts at
// 9.
void ReplaceAll(std::string& text, const std::string& token, const std::string& value) {
    for (size_t at = text.find(token); at != std::string::npos;
         at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
}

std::string Label(int action) {
    return Localization::Translate(ControlBindings::Actions()[static_cast<size_t>(action)].label);
}

// Set without notifying, so that showing the current state is not taken for a choice by the
// player.
void ShowToggle(const engine::Ref<engine::Toggle>& toggle, bool on) {
    if (toggle) toggle->SetIsOnWithoutNotify(on);
}

}  // namespace

// Refresh fills only rows that exist, so the rows are built first.
void ControlsPage::Start() {
    BuildRows();
    Refresh();
}

void ControlsPage::OnEnable() {
    CloseConflict();
    Say("");
    Refresh();
    // Subscribed only while the page is enabled; OnDisable removes the same pair of object and
    // method.
    Options::OnLanguageChangedEvent.Subscribe({this, &ControlsPage::Refresh});
}

void ControlsPage::OnDisable() {
    Options::OnLanguageChangedEvent.Unsubscribe({this, &ControlsPage::Refresh});
    // Without this the input system would go on capturing for a page that no longer polls it.
    StopListening();
    CloseConflict();
}

// Does nothing until Listen has set a target; after that, each frame without a result leaves the
// page listening.
void ControlsPage::Update() {
    if (!listening_) return;
    engine::InputSystem* input = engine::InputSystem::Current();
    if (!input) return;
    std::optional<engine::InputSystem::Captured> caught = input->TakeCaptured();
    if (!caught) return;
    if (caught->cancelled) {
        StopListening();
        Say("Nothing changed.");
        Refresh();
        return;
    }
    // A key code stands for keyboard keys and controller buttons alike; only without one is the
    // result a stick push.
    Take(caught->key != engine::KeyCode::None
             ? ControlInput::Key(caught->key)
             : ControlInput::Stick(caught->stick.axis, caught->stick.sign));
}

// 1 is the drone, and any other number the aircraft. Choosing the vehicle already shown returns
// early, so it does not break off a capture or close a question.
void ControlsPage::ShowVehicle(int vehicle) {
    Vehicle shown = vehicle == 1 ? Vehicle::Drone : Vehicle::Aircraft;
    if (shown == vehicle_) return;
    StopListening();
    CloseConflict();
    vehicle_ = shown;
    Say("");
    Refresh();
}

// Row is a place in the shown list, not an action. It is looked up at the time of the click, so
// the same button serves both vehicles: if the aircraft had 12 actions, row 0 would be action 0
// for the aircraft and action 12 for the drone. Rows beyond the list are ignored.
void ControlsPage::Listen(int row, InputDevice device, int slot) {
    std::vector<int> shown = ShownActions();
    if (row < 0 || row >= static_cast<int>(shown.size())) return;
    engine::InputSystem* input = engine::InputSystem::Current();
    if (!input) return;
    CloseConflict();
    int action = shown[static_cast<size_t>(row)];
    bool sticks = ControlBindings::Actions()[static_cast<size_t>(action)].TakesSticks();
    input->BeginCapture(device == InputDevice::Keyboard
                            ? engine::InputSystem::CaptureDevice::Keyboard
                            : engine::InputSystem::CaptureDevice::Controller,
                        sticks);
    // Set before Refresh, which shows "…" in the slot that matches this target.
    listening_ = Target{action, device, slot};
    Refresh();
    if (device == InputDevice::Keyboard)
        Say("Press a key for {action}. Esc cancels.", Label(action));
    else if (sticks)
        Say("Press a button or push a stick for {action}. A key cancels.", Label(action));
    else
        Say("Press a controller button for {action}. A key cancels.", Label(action));
}

void ControlsPage::Swap() {
    if (!pending_) return;
    // Copied first, because CloseConflict empties pending_. The input in pendingInput_ is left as
    // it was and can still be read afterwards.
    Target target = *pending_;
    CloseConflict();
    ControlBindings::Bind(target.action, target.device, target.slot, pendingInput_);
    Say("{action} is now {input}.", Label(target.action),
        ControlBindings::DescribeTranslated(pendingInput_));
    Refresh();
}

void ControlsPage::KeepBindings() {
    if (!pending_) return;
    CloseConflict();
    Say("Nothing changed.");
    Refresh();
}

void ControlsPage::SetInvertPitch(bool on) {
    ControlsPrefs::SetInversePitch(on);
}

// Mouse steering needs the classic roll keys, as on the controls panel.
void ControlsPage::SetMouseSteering(bool on) {
    ControlsPrefs::SetMouseEnabled(on);
    // Switching mouse steering off leaves the roll setting as it stands.
    if (on) ControlsPrefs::SetRollEnabled(true);
}

void ControlsPage::SetTiltSteering(bool on) {
    ControlsPrefs::SetTiltEnabled(on);
}

// Makes one set of rows for both vehicles, as many as the longer list needs. With 12 actions and
// 8, there would be 12 rows, and Refresh would hide the last 4 for the shorter list. It does its
// work once: with rows present it returns.
void ControlsPage::BuildRows() {
    engine::GameObject* original = rowTemplate.get();
    if (!original || !rows_.empty()) return;
    original->SetActive(false);
    int most = 0;
    for (Vehicle vehicle : {Vehicle::Aircraft, Vehicle::Drone})
        most = std::max(most,
                        static_cast<int>(std::count_if(
                            ControlBindings::Actions().begin(), ControlBindings::Actions().end(),
                            [vehicle](const ControlAction& a) { return a.vehicle == vehicle; })));
    auto* placed = original->GetComponent<engine::RectTransform>();
    engine::Transform* parent = original->transform().parent();
    // Drawn where the template is, under what comes after it (the question about a conflict).
    int at = 0;
    if (parent) {
        const auto& siblings = parent->children();
        at = static_cast<int>(std::find(siblings.begin(), siblings.end(), &original->transform()) -
                              siblings.begin());
    }
    for (int row = 0; row < most; ++row) {
        engine::GameObject* copy = engine::Instantiate(*original, parent);
        if (!copy) return;
        // With the template at index 3, the rows go to 4, 5, 6 and so on, which keeps their order
        // and moves later siblings behind them.
        copy->transform().SetSiblingIndex(at + 1 + row);
        copy->SetName(original->name() + " " + std::to_string(row + 1));
        // Row 0 lies exactly on the hidden template, and each further row one rowPitch lower.
        if (auto* rect = copy->GetComponent<engine::RectTransform>(); rect && placed)
            rect->anchoredPosition =
                placed->anchoredPosition - engine::Vector2{0, rowPitch * static_cast<float>(row)};
        for (const SlotButton& slot : kSlotButtons)
            if (engine::Button* button = ButtonAt(*copy, slot.name)) {
                // The listener holds a reference that it tests on each click, instead of a bare
                // pointer to the page.
                engine::Ref<ControlsPage> page = this;
                button->onClick.AddListener([page, row, slot] {
                    if (page) page->Listen(row, slot.device, slot.slot);
                });
            }
        rows_.emplace_back(copy);
    }
}

// An open capture or question is dropped first, so no answer to it can change the restored
// bindings. Both vehicles are reset, not just the one shown.
void ControlsPage::Restore(InputDevice device) {
    StopListening();
    CloseConflict();
    ControlBindings::RestoreDefaults(device);
    Say(device == InputDevice::Keyboard ? "The keyboard's controls are as they came."
                                        : "The controller's controls are as they came.");
    Refresh();
}

// Needs listening_ to be set, which Update has checked. The target is copied out before
// StopListening clears it.
void ControlsPage::Take(const ControlInput& input) {
    Target target = *listening_;
    StopListening();
    if (!ControlBindings::Fits(target.action, target.device, input)) {
        Say("{input} cannot be bound to {action}.", Label(target.action),
            ControlBindings::DescribeTranslated(input));
        Refresh();
        return;
    }
    // Only a clash with a different action asks the player. If the input sits in the other slot of
    // the same action, the code goes straight on to Bind, which exchanges the two slots.
    if (std::optional<BoundAt> use =
            ControlBindings::FindUse(target.action, target.device, target.slot, input);
        use && use->action != target.action) {
        // Nothing is bound yet; the target and input wait here for Swap or KeepBindings.
        pending_ = target;
        pendingInput_ = input;
        if (engine::GameObject* question = conflict.get()) question->SetActive(true);
        if (engine::Text* text = conflictText.get()) {
            std::string line = Localization::Translate("{input} is already {action}. Swap them?");
            ReplaceAll(line, "{input}", ControlBindings::DescribeTranslated(input));
            ReplaceAll(line, "{action}", Label(use->action));
            text->text = line;
        }
        Say("");
        Refresh();
        // Moves the selection to the swap button only while focus is visible, and remembers where
        // it was so that CloseConflict can put it back.
        if (auto* events = engine::EventSystem::current();
            events && events->focusVisible() && swap) {
            returnFocus_ = events->selected();
            events->SetSelected(swap.get());
        }
        return;
    }
    ControlBindings::Bind(target.action, target.device, target.slot, input);
    Say("{action} is now {input}.", Label(target.action),
        ControlBindings::DescribeTranslated(input));
    Refresh();
}

// Ends the capture and then takes and discards a result that may be waiting, so that it is not
// picked up as the answer to the next Listen.
void ControlsPage::StopListening() {
    if (!listening_) return;
    listening_.reset();
    if (engine::InputSystem* input = engine::InputSystem::Current()) {
        input->CancelCapture();
        input->TakeCaptured();
    }
}

// Also called with no question open, to make sure it is hidden; the selection moves back only if
// one was open. The state is cleared before the selection changes.
void ControlsPage::CloseConflict() {
    bool wasOpen = pending_.has_value();
    pending_.reset();
    if (engine::GameObject* question = conflict.get()) question->SetActive(false);
    engine::Ref<engine::Selectable> back = returnFocus_;
    returnFocus_ = nullptr;
    // Back to the input the question was about, for the keys.
    if (auto* events = engine::EventSystem::current();
        wasOpen && back && events && events->focusVisible())
        events->SetSelected(back.get());
}

// Rows are matched by position to the current vehicle's actions and the surplus is switched off.
// It also runs when the language changes, since labels and inputs are translated here.
void ControlsPage::Refresh() {
    std::vector<int> shown = ShownActions();
    for (size_t row = 0; row < rows_.size(); ++row) {
        engine::GameObject* object = rows_[row].get();
        if (!object) continue;
        bool used = row < shown.size();
        object->SetActive(used);
        if (!used) continue;
        int action = shown[row];
        if (engine::Text* label = TextAt(*object, "Label")) label->text = Label(action);
        for (const SlotButton& slot : kSlotButtons) {
            engine::Text* text = TextAt(*object, std::string(slot.name) + "/Label");
            if (!text) continue;
            bool waiting = listening_ && listening_->action == action &&
                           listening_->device == slot.device && listening_->slot == slot.slot;
            text->text = waiting ? "…"
                                 : ControlBindings::DescribeTranslated(
                                       ControlBindings::Get(action, slot.device, slot.slot));
        }
    }
    // Toggle 0 stands for the aircraft and toggle 1 for the drone, the same numbers ShowVehicle
    // takes.
    for (size_t i = 0; i < vehicles.size(); ++i)
        ShowToggle(vehicles[i], static_cast<int>(i) == (vehicle_ == Vehicle::Drone ? 1 : 0));
    if (engine::GameObject* preferences = flightPreferences.get())
        preferences->SetActive(vehicle_ == Vehicle::Aircraft);
    ShowToggle(invertPitch, ControlsPrefs::IsInversePitch());
    ShowToggle(mouseSteering, ControlsPrefs::IsMouseEnabled());
    ShowToggle(tiltSteering, ControlsPrefs::IsTiltEnabled());
}

// The sentence is translated with its tokens still in it, and the values are put in afterwards, so
// a translation may place them in another order. Name fills {action} and other fills {input},
// whichever comes first in the sentence. An empty sentence clears the line without a lookup.
void ControlsPage::Say(const std::string& english, const std::string& name,
                       const std::string& other) {
    engine::Text* text = status.get();
    if (!text) return;
    if (english.empty()) {
        text->text.clear();
        return;
    }
    std::string line = Localization::Translate(english);
    ReplaceAll(line, "{action}", name);
    ReplaceAll(line, "{input}", other);
    text->text = line;
}

// Indexes into Actions(), in rising order, so that a row's place in the result leads back to its
// action.
std::vector<int> ControlsPage::ShownActions() const {
    std::vector<int> shown;
    for (int action = 0; action < ControlBindings::ActionCount(); ++action)
        if (ControlBindings::Actions()[static_cast<size_t>(action)].vehicle == vehicle_)
            shown.push_back(action);
    return shown;
}

// The state built up at run time, such as rows_, listening_ and pending_, is not registered here.
void ControlsPage::Reflect(engine::TypeBuilder<ControlsPage>& type) {
    type.Field("rowTemplate", &ControlsPage::rowTemplate)
        .Field("rowPitch", &ControlsPage::rowPitch)
        .Field("vehicles", &ControlsPage::vehicles)
        .Field("flightPreferences", &ControlsPage::flightPreferences)
        .Field("invertPitch", &ControlsPage::invertPitch)
        .Field("mouseSteering", &ControlsPage::mouseSteering)
        .Field("tiltSteering", &ControlsPage::tiltSteering)
        .Field("status", &ControlsPage::status)
        .Field("conflict", &ControlsPage::conflict)
        .Field("conflictText", &ControlsPage::conflictText)
        .Field("swap", &ControlsPage::swap)
        .Method("ShowVehicle", &ControlsPage::ShowVehicle)
        .Method("Swap", &ControlsPage::Swap)
        .Method("KeepBindings", &ControlsPage::KeepBindings)
        .Method("RestoreKeyboard", &ControlsPage::RestoreKeyboard)
        .Method("RestoreController", &ControlsPage::RestoreController)
        .Method("SetInvertPitch", &ControlsPage::SetInvertPitch)
        .Method("SetMouseSteering", &ControlsPage::SetMouseSteering)
        .Method("SetTiltSteering", &ControlsPage::SetTiltSteering);
}

namespace {
const GameType<ControlsPage> registration("ControlsPage");
}  // namespace

}  // namespace Skylark
