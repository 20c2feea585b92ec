#include "game/level/PauseController.h"

#include "game/core/MainManager.h"
#include "game/presentation/MusicController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/VirtualInput.h"

namespace Skylark {

void PauseController::Start() {
    _musicController = FindMusicController();
}

void PauseController::Update() {
    CarryOutEndOfLevelPause();
    HandleCancelInput();
}

void PauseController::Pause() {
    if (_paused || engine::Time::timeScale() == 0) return;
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

bool PauseController::PausePanelShown() const {
    return pausePanelObject && pausePanelObject->activeSelf();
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

}  // namespace Skylark
