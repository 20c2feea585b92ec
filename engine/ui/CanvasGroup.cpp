/*
 * Combines the settings of the canvas groups on an object and on its ancestors. The three queries
 * share one walk up the hierarchy and differ only in how they fold the groups: alphas multiply,
 * flags are and-ed, and with no enabled group the result is 1 or true. Nothing is cached, so a
 * changed group counts from the next query.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiTypes.h"

namespace engine {

namespace {

// Calls `visit` for each enabled group from the object up, until one ignores its parents.
template <class Visit>
void ForEachGroup(const GameObject& object, Visit visit) {
    for (const GameObject* at = &object; at; at = at->parent()) {
        // Straight through the components: every control asks this each frame.
        for (const auto& component : at->components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            // A disabled group is skipped whole, so its ignoreParentGroups does not end the walk
            // either.
            if (!group || !group->enabled()) continue;
            visit(*group);
            if (group->ignoreParentGroups) return;
        }
    }
}

}  // namespace

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& type) {
    type.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

float CanvasGroup::AlphaAt(const GameObject& object) {
    float alpha = 1;
    // Clamped one by one, so a group at 2 cannot make up for one at 0.5: the product is 0.5, not
    // 1.
    ForEachGroup(object, [&alpha](const CanvasGroup& g) { alpha *= Mathf::Clamp01(g.alpha); });
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool interactable = true;
    ForEachGroup(object, [&interactable](const CanvasGroup& g) { interactable &= g.interactable; });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&blocks](const CanvasGroup& g) { blocks &= g.blocksRaycasts; });
    return blocks;
}

namespace {
const ComponentType<CanvasGroup> registration(UiTypes(), "CanvasGroup");
}  // namespace

}  // namespace engine
