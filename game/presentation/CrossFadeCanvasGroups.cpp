#include "game/presentation/CrossFadeCanvasGroups.h"

#include "game/core/GameType.h"
#include "game/presentation/Fader.h"

#include "engine/core/GameObject.h"

void CrossFadeCanvasGroups::Activate() {
    if (toGroup) {
        toGroup->gameObject().SetActive(true);
        toGroup->alpha = 0;
        toGroup->interactable = true;
    }
    if (fromGroup) {
        fromGroup->interactable = false;
        engine::Ref<engine::GameObject> leaving = &fromGroup->gameObject();
        Fader::FadeAlpha(*this, fromGroup, false, speed, [leaving] {
            if (leaving) leaving->SetActive(false);
        });
    }
    // The new screen hosts its own fade-in: this button usually sits on the screen being left,
    // and switching that screen off ends every fade hosted here, possibly before the new one
    // is fully shown (when the old one was still half faded in, for instance). A new screen
    // whose parent is still off cannot run a routine, so then this button hosts it.
    if (toGroup) {
        bool canHost = toGroup->gameObject().activeInHierarchy();
        Fader::FadeAlpha(canHost ? static_cast<engine::Component&>(*toGroup) : *this, toGroup, true,
                         speed);
    }
}

void CrossFadeCanvasGroups::Reflect(engine::TypeBuilder<CrossFadeCanvasGroups>& type) {
    type.Field("fromGroup", &CrossFadeCanvasGroups::fromGroup)
        .Field("toGroup", &CrossFadeCanvasGroups::toGroup)
        .Field("speed", &CrossFadeCanvasGroups::speed)
        .Method("Activate", &CrossFadeCanvasGroups::Activate);
}

namespace {
const Skylark::GameType<CrossFadeCanvasGroups> registration("CrossFadeCanvasGroups");
}  // namespace
