#pragma once
// A group of user-interface elements shown, faded and switched off together: its alpha
// multiplies the alpha of everything below it (and that of groups above it, unless it ignores
// them), `interactable` false makes every control below it ignore the player, and
// `blocksRaycasts` false lets pointers pass through everything below it.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class GameObject;

class CanvasGroup : public Behaviour {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Groups above this one do not apply below it.
    bool ignoreParentGroups = false;

    static void Reflect(TypeBuilder<CanvasGroup>& type);

    // What the enabled groups on the object and above it make of it.
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);
};

}  // namespace engine
