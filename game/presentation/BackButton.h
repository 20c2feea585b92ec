#pragma once
// The back button of the menus: cross-fades to the main menu, or to the pause menu once the
// level has started. The screen it leaves is its cross-fade's own setting.

#include "game/presentation/CrossFadeCanvasGroups.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"

namespace Skylark {
class StartLevelController;
}

class BackButton : public engine::Behaviour {
public:
    engine::Ref<engine::CanvasGroup> mainMenu;
    engine::Ref<engine::CanvasGroup> pauseMenu;

    void Start() override;

    virtual void Activate();

    static void Reflect(engine::TypeBuilder<BackButton>& type);

private:
    // The cross-fade on the same object.
    engine::Ref<CrossFadeCanvasGroups> crossFade;
    // The level's starter; a menu outside a level has none.
    engine::Ref<Skylark::StartLevelController> startLevelController;
};
