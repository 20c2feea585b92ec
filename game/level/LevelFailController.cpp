/*
 * Takes a level from the failure event to a revive or to the failed end popup. HandleLevelFailed
 * latches bFailed and starts FailFade, which slows time to a stop and then either leaves the
 * revive menu standing or calls EndGame. A granted revive cancels that fade, restores time and
 * starts TweenIn, which brings the bloom back to the values read in Start. The bFailed and
 * bRevived flags live in MainManager; bFailed is not cleared here, but RevivePermissionProvider
 * clears it on its bypass path before granting.
 */
#include "game/level/LevelFailController.h"

#include "game/core/GameType.h"
#include "game/core/MainManager.h"
#include "game/level/FuelController.h"
#include "game/level/GameProgressTracker.h"
#include "game/level/RevivePermissionProvider.h"
#include "game/presentation/CameraEffects.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Bloom.h"
#include "engine/ui/CanvasGroup.h"

namespace Skylark {

using engine::Mathf::Lerp;

namespace {
constexpr double kFailFadeDelay = 1.0;
constexpr float kFailBloomIntensity = 2.2f;
constexpr float kFailBloomThreshold = 0.3f;
// A tween loses a fraction k of itself each frame, so for k below 1 it nears zero without getting
// there; the loops stop at this value instead.
constexpr float kTweenDone = 0.1f;
// The physics step the level normally runs at, back once time has stopped.
constexpr float kNormalFixedStep = 0.02f;
}  // namespace

// Both channels are static and outlive this object, so OnDisable has to take back the same two
// subscriptions.
void LevelFailController::OnEnable() {
    FuelController::OnFuelEmptyEvent.Subscribe({this, &LevelFailController::HandleLevelFailed});
    RevivePermissionProvider::OnReviveGranted.Subscribe(
        {this, &LevelFailController::HandleReviveGranted});
}

void LevelFailController::Start() {
    if (auto* bloom = FindCameraEffect<engine::Bloom>()) {
        _defaultBloomIntensity = bloom->intensity;
        _defaultBloomThreshold = bloom->threshold;
    }
}

void LevelFailController::OnDisable() {
    FuelController::OnFuelEmptyEvent.Unsubscribe({this, &LevelFailController::HandleLevelFailed});
    RevivePermissionProvider::OnReviveGranted.Unsubscribe(
        {this, &LevelFailController::HandleReviveGranted});
}

void LevelFailController::HandleLevelFailed() {
    MainManager* hub = MainManager::Instance();
    engine::Log::Info("HandleLevelFailed: " + std::to_string(hub->iGameOverType));
    // Already failed or completed: a second report only leaves its line.
    if (hub->bFailed) return;
    // From here PauseController::Pause refuses as well, until bDoPause or bPaused is set.
    hub->bFailed = true;
    SetActive(gameCanvas, false);
    SetActive(mobileControls, false);
    ShowReviveOffer(hub->iGameOverType);
    _failFade = StartRoutine(FailFade());
}

void LevelFailController::ShowReviveOffer(int gameOverType) {
    // Type 1 offers the life revive and hides the fuel one, type 0 the reverse. Any other type
    // leaves images and buttons as they were.
    if (gameOverType != 0 && gameOverType != 1) return;
    bool lives = gameOverType == 1;
    SetActive(lifeImage, lives);
    SetActive(lifeReviveButton, lives);
    SetActive(fuelImage, !lives);
    SetActive(fuelReviveButton, !lives);
}

engine::Routine LevelFailController::FailFade() {
    co_await engine::WaitForSeconds(kFailFadeDelay);
    MainManager* hub = MainManager::Instance();
    engine::Ref<engine::Bloom> bloom = FindCameraEffect<engine::Bloom>();
    if (!bloom) {
        // Without the bloom there is no fade: time stops and the menu shows, every failure.
        engine::Time::SetTimeScale(0);
        SetMenuActive(true);
        co_return;
    }
    float tween = 1;
    // The menu is active but transparent during the slowdown, as alpha goes to 1 only after the
    // loop. On a second failure it is not activated, because EndGame follows.
    if (levelFailMenu) {
        levelFailMenu->alpha = 0;
        if (!hub->bRevived) SetMenuActive(true);
    }
    double previous = engine::Time::realtimeSinceStartup();
    while (tween > kTweenDone) {
        co_await engine::EndOfFrame();
        // Real time: the fade goes on while the game itself slows down to a stop.
        double now = engine::Time::realtimeSinceStartup();
        // At 60 frames per second k is about 0.025, so the tween shrinks by 2.5% a frame and
        // passes 0.1 after some 91 frames, roughly 1.5 real seconds.
        float k = static_cast<float>((now - previous) * 1.5);
        previous = now;
        if (bloom) {
            bloom->intensity = Lerp(bloom->intensity, kFailBloomIntensity, k);
            bloom->threshold = Lerp(bloom->threshold, kFailBloomThreshold, k);
        }
        tween = Lerp(tween, 0, k);
        engine::Time::SetTimeScale(tween);
        // The physics step shrinks along with the time scale: at tween 0.5 it is 0.01 s of game
        // time, which still lasts 0.02 s of real time.
        engine::Time::SetFixedDeltaTime(tween * kNormalFixedStep);
    }
    if (levelFailMenu) levelFailMenu->alpha = 1;
    engine::Time::SetTimeScale(0);
    // The loop ends with the step at 0.002 s or less, which would otherwise stay in force after a
    // revive.
    engine::Time::SetFixedDeltaTime(kNormalFixedStep);
    hub = MainManager::Instance();
    // On the first failure the flag is still false: it is set, and the menu waits with time
    // stopped. The next failure finds it true and ends the level.
    if (hub->bRevived)
        EndGame();  // the one revive of the level was already offered
    else
        hub->bRevived = true;
}

void LevelFailController::HandleReviveGranted() {
    // The revive may come while the fade still runs time down (the menu takes presses as it
    // fades in): it ends the fade there, and the one revive of the level is spent.
    StopRoutine(_failFade);
    // A fade cut short never reaches its own restoring of the step.
    engine::Time::SetFixedDeltaTime(kNormalFixedStep);
    MainManager::Instance()->bRevived = true;
    SetActive(gameCanvas, true);
    SetActive(mobileControls, true);
    // TweenIn advances on game time: at scale 0 its dt would be 0 and its loop would not end.
    engine::Time::SetTimeScale(1);
    SetMenuActive(false);
    StartRoutine(TweenIn());
}

engine::Routine LevelFailController::TweenIn() {
    engine::Ref<engine::Bloom> bloom = FindCameraEffect<engine::Bloom>();
    if (!bloom) co_return;
    float tween = 1;
    while (true) {
        co_await engine::EndOfFrame();
        if (!bloom) co_return;
        if (tween <= kTweenDone) break;
        float dt = engine::Time::deltaTime();
        bloom->intensity = Lerp(bloom->intensity, _defaultBloomIntensity, dt * 2);
        bloom->threshold = Lerp(bloom->threshold, 0, dt * 2);
        tween = Lerp(tween, 0, dt * 3);
    }
    // At 60 frames per second the loop takes about 45 frames and leaves roughly a fifth of the
    // intensity gap, which this assignment closes.
    bloom->intensity = _defaultBloomIntensity;
    bloom->threshold = _defaultBloomThreshold;
}

// Time and the canvas are restored before the tracker is looked up, so the level runs again even
// when no popup can be shown. The mobile controls stay hidden.
void LevelFailController::EndGame() {
    engine::Time::SetTimeScale(1);
    SetActive(gameCanvas, true);
    SetMenuActive(false);
    engine::Log::Info("LevelFailController EndGame");
    engine::GameObject* scripts = engine::GameObject::Find("LevelScripts");
    if (!scripts) return;
    if (auto* tracker = scripts->GetComponent<GameProgressTracker>())
        tracker->ShowEndPopup(false, false);
}

void LevelFailController::SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void LevelFailController::SetMenuActive(bool active) {
    if (levelFailMenu) levelFailMenu->gameObject().SetActive(active);
}

void LevelFailController::Reflect(engine::TypeBuilder<LevelFailController>& type) {
    type.Field("levelFailMenu", &LevelFailController::levelFailMenu)
        .Field("lifeReviveButton", &LevelFailController::lifeReviveButton)
        .Field("lifeImage", &LevelFailController::lifeImage)
        .Field("fuelReviveButton", &LevelFailController::fuelReviveButton)
        .Field("fuelImage", &LevelFailController::fuelImage)
        .Field("gameCanvas", &LevelFailController::gameCanvas)
        .Field("mobileControls", &LevelFailController::mobileControls)
        .PrivateField("_defaultBloomIntensity", &LevelFailController::_defaultBloomIntensity)
        .PrivateField("_defaultBloomThreshold", &LevelFailController::_defaultBloomThreshold)
        .Method("HandleLevelFailed", &LevelFailController::HandleLevelFailed)
        .Method("EndGame", &LevelFailController::EndGame);
}

namespace {
const GameType<LevelFailController> registration("LevelFailController");
}  // namespace

}  // namespace Skylark
