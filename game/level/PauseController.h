#pragma once
// Stops and resumes a flight level: the player's pause (the HUD button or the cancel input)
// freezes game time and shows the pause panel; resuming undoes both. Both are announced on the
// controller's channels, to which the fuel gauges and the tilt calibration listen. It also
// carries out the end popup's request to pause the level's music and freeze the aircraft,
// which leaves game time running.
//
// A level may configure it disabled until the level starts: its frame step (the cancel input
// and the end-of-level pause) waits, while Pause and Unpause can still be called.

#include "game/core/EventChannel.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class MusicController;

namespace Skylark {

class PauseController : public engine::Behaviour {
public:
    using OnPauseAction = SimpleAction;
    using OnUnPauseAction = SimpleAction;

    static inline EventChannel<PauseController, OnPauseAction> OnPauseEvent{
        "PauseController.OnPauseEvent"};
    static inline EventChannel<PauseController, OnUnPauseAction> OnUnPauseEvent{
        "PauseController.OnUnPauseEvent"};

    engine::Ref<engine::GameObject> pausePanelObject;

    void Start() override;
    void Update() override;

    // Does nothing while paused, while game time already stands still (the fail menu, the
    // controls panel), while the level is failing or while a scene transition leaves it.
    virtual void Pause();
    // Resumes whatever the state: time runs again and the resume is announced.
    virtual void Unpause();
    virtual void PublishPause();
    virtual void PublishUnPause();

    static void Reflect(engine::TypeBuilder<PauseController>& type);

private:
    void CarryOutEndOfLevelPause();
    void HandleCancelInput();
    bool LevelFailing() const;
    bool LeavingTheScene() const;
    bool PausePanelShown() const;
    MusicController* FindMusicController() const;
    void PauseMusic();
    void UnPauseMusic();

    bool _paused = false;
    // The level's music controller, when it has one.
    engine::Ref<MusicController> _musicController;
};

}  // namespace Skylark
