/*
 * Keeps a shared list of enabled back actions and carries out going back for one of them. OnEnable
 * and OnDisable maintain the list, AllEnabled() copies out the current world's entries, and
 * GoBack() presses at most one button before it invokes onBack.
 */
#include "engine/ui/BackAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTypes.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<BackAction*>& LiveBackActions() {
    static std::vector<BackAction*> actions;
    return actions;
}
}  // namespace

void BackAction::Reflect(TypeBuilder<BackAction>& type) {
    type.Field("keys", &BackAction::keys)
        .Field("buttons", &BackAction::buttons)
        .Field("onBack", &BackAction::onBack)
        .Method("GoBack", &BackAction::GoBack);
}

BackAction::~BackAction() {
    // Does nothing after OnDisable; otherwise it keeps a dangling pointer out of the list.
    std::erase(LiveBackActions(), this);
}

void BackAction::OnEnable() {
    LiveBackActions().push_back(this);
}

void BackAction::OnDisable() {
    std::erase(LiveBackActions(), this);
}

bool BackAction::ListensTo(KeyCode key) const {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void BackAction::GoBack() {
    for (const Ref<Button>& button : buttons) {
        Button* pressable = button.get();
        // Press() tests the same, but silently; testing here lets a hidden first button pass the
        // turn to the second.
        if (pressable && pressable->isActiveAndEnabled() && pressable->IsInteractable()) {
            pressable->Press();
            break;
        }
    }
    // Runs even when no button could be pressed.
    onBack.Invoke();
}

std::vector<BackAction*> BackAction::AllEnabled() {
    World& world = World::Current();
    std::vector<BackAction*> actions;
    for (BackAction* action : LiveBackActions())
        if (&action->gameObject().world() == &world && !action->IsDestroyRequested())
            actions.push_back(action);
    return actions;
}

namespace {
const ComponentType<BackAction> registration(UiTypes(), "BackAction");
}  // namespace

}  // namespace engine
