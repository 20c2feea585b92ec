#include "game/level/PauseController.h"

#include "game/core/GameType.h"
#include "game/core/MainManager.h"
#include "game/presentation/MusicController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScreenFade.h"

namespace Skylark {

void PauseController::Start() {
    _musicController = FindMusicController();
}

void PauseController::Update() {
    CarryOutEndOfLevelPause();
    HandleCancelInput();
}

void PauseController::Pause() {
    if (_paused || engine::Time::timeScale() == 0 || LevelFailing() || LeavingTheScene()) return;
    _paused = true;
    engine::Time::SetTimeScale(0);
    if (pausePanelObject) pausePanelObject->SetActive(true);
    PauseMusic();
    PublishPause();
}

void PauseController::Unpause() {
    _paused = false;
    engine::Time::SetTimeScale(1);
    if (pausePanelObject) pausePanelObject->SetActive(false);
    UnPauseMusic();
    PublishUnPause();
}

void PauseController::PublishPause() {
    OnPauseEvent.Raise();
}

void PauseController::PublishUnPause() {
    OnUnPauseEvent.Raise();
}

// The end popup asks through the hub; the aircraft stays frozen while bPaused is set.
void PauseController::CarryOutEndOfLevelPause() {
    MainManager* hub = MainManager::Instance();
    if (!hub->bDoPause) return;
    PauseMusic();
    PublishPause();
    hub->bDoPause = false;
    hub->bPaused = true;
}

// Cancel toggles the pause only when the panel agrees with the state; over an end popup
// (running, panel hidden) it opens the pause panel.
void PauseController::HandleCancelInput() {
    if (!engine::VirtualInput::GetButtonDown("Cancel")) return;
    bool panelShown = PausePanelShown();
    if (_paused && panelShown)
        Unpause();
    else if (!_paused && !panelShown)
        Pause();
}

// The fail sequence slows time to a stop on real time, over any pause, until its menu or the end
// popup takes over.
bool PauseController::LevelFailing() const {
    MainManager* hub = MainManager::Instance();
    return hub->bFailed && !hub->bDoPause && !hub->bPaused;
}

// A scene transition loads on real time: paused now, the next scene would start with time
// stopped.
bool PauseController::LeavingTheScene() const {
    return engine::ScreenFade::current() != nullptr;
}

// A panel fading out to the controls panel counts as gone: resuming then would leave the
// controls panel up over the running game.
bool PauseController::PausePanelShown() const {
    if (!pausePanelObject || !pausePanelObject->activeSelf()) return false;
    auto* group = pausePanelObject->GetComponent<engine::CanvasGroup>();
    return !group || group->interactable;
}

MusicController* PauseController::FindMusicController() const {
    return engine::FindObjectOfType<MusicController>();
}

void PauseController::PauseMusic() {
    if (_musicController) _musicController->Pause();
}

void PauseController::UnPauseMusic() {
    if (_musicController) _musicController->UnPause();
}

void PauseController::Reflect(engine::TypeBuilder<PauseController>& type) {
    type.Field("pausePanelObject", &PauseController::pausePanelObject)
        .PrivateField("_paused", &PauseController::_paused)
        .PrivateField("_musicController", &PauseController::_musicController)
        .Method("Pause", &PauseController::Pause)
        .Method("Unpause", &PauseController::Unpause)
        .Method("PublishPause", &PauseController::PublishPause)
        .Method("PublishUnPause", &PauseController::PublishUnPause);
}

namespace {
const GameType<PauseController> registration("PauseController");
}  // namespace

}  // namespace Skylark
