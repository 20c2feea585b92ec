#pragma once
// Toggles that name this group as theirs act as one choice: at most one is on.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Toggle;

class ToggleGroup : public Behaviour {
  public:
    // False: clicking the toggle that is on leaves it on, so one is always chosen.
    bool allowSwitchOff = false;

    static void Reflect(TypeBuilder<ToggleGroup>& type);

    // Switches the group's other toggles off (raising their events).
    void NotifyToggleOn(Toggle& chosen);
    bool AnyTogglesOn() const;
};

}  // namespace engine
