#pragma once
// A failed level: hides the flight display, brings time to a stop in a slow-motion bloom fade,
// and offers one revive per level on the fail menu. A second failure ends the level.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class CanvasGroup;
}

namespace Skylark {

class LevelFailController : public engine::Behaviour {
public:
    engine::Ref<engine::CanvasGroup> levelFailMenu;
    engine::Ref<engine::GameObject> lifeReviveButton;
    engine::Ref<engine::GameObject> lifeImage;
    engine::Ref<engine::GameObject> fuelReviveButton;
    engine::Ref<engine::GameObject> fuelImage;
    engine::Ref<engine::GameObject> gameCanvas;
    engine::Ref<engine::GameObject> mobileControls;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    // The failure channel's handler, for fuel and lives alike.
    virtual void HandleLevelFailed();
    // Ends the level as failed, with the failed end popup.
    void EndGame();

    static void Reflect(engine::TypeBuilder<LevelFailController>& type);

private:
    void HandleReviveGranted();
    void ShowReviveOffer(int gameOverType);
    engine::Routine FailFade();
    engine::Routine TweenIn();
    void SetActive(const engine::Ref<engine::GameObject>& object, bool active);
    void SetMenuActive(bool active);

    engine::RoutineId _failFade = 0;
    float _defaultBloomIntensity = 0;
    float _defaultBloomThreshold = 0;
};

}  // namespace Skylark
