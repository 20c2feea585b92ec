/*
 * Enforces a single choice by searching the existing toggles for those that name this group, so no
 * member list has to be maintained.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/core/World.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void ToggleGroup::Reflect(TypeBuilder<ToggleGroup>& type) {
    type.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

// Toggles that are already off raise no event, because SetIsOn ignores an unchanged state.
void ToggleGroup::NotifyToggleOn(Toggle& chosen) {
    for (Toggle* toggle : FindObjectsOfType<Toggle>(true))
        if (toggle != &chosen && toggle->group.get() == this) toggle->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* toggle : FindObjectsOfType<Toggle>(true))
        if (toggle->group.get() == this && toggle->isOn()) return true;
    return false;
}

namespace {
const ComponentType<ToggleGroup> registration(UiTypes(), "ToggleGroup");
}  // namespace

}  // namespace engine
