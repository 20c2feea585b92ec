#include "game/presentation/MusicController.h"

#include "game/core/GameType.h"
#include "game/core/UIEventsPublisher.h"
#include "game/level/RevivePermissionProvider.h"
#include "game/level/TakeOffPublisher.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"

using Skylark::RevivePermissionProvider;
using Skylark::TakeOffPublisher;

namespace {
// The gameplay track comes in this long (game time) after take-off.
constexpr float kGameplayDelay = 0.5f;
// Each fade ends once the volume is down to this share of its start.
constexpr float kFadeEnd = 0.01f;
// Fades in full: 10 s for the menu track at speed 1, 2 s for the gameplay track.
constexpr float kMenuFadeRate = 0.1f;
constexpr float kGameplayFadeRate = 0.5f;

float FadeProgress(float since, float rate) {
    return 1 - engine::Mathf::SmoothStep01(since * rate);
}
}  // namespace

void MusicController::Awake() {
    if (!menu || !enabled()) return;
    _initMenuVolume = menu->volume();
    startMenuMusic_ = playOnStart;
}

void MusicController::OnEnable() {
    if (changeMusicOnTakeOff) {
        UIEventsPublisher::OnPlayEvent.Subscribe({this, &MusicController::OnPlayClicked});
        TakeOffPublisher::OnTakeOffEvent.Subscribe({this, &MusicController::StartGameplay});
    }
    RevivePermissionProvider::OnReviveRequested.Subscribe(
        {this, &MusicController::HandleReviveRequest});
    RevivePermissionProvider::OnReviveGranted.Subscribe({this, &MusicController::HandleRevive});
}

// A source made after this component has not been switched on while this one wakes, so the
// menu track starts here.
void MusicController::Start() {
    if (startMenuMusic_ && menu) menu->Play();
}

void MusicController::OnDisable() {
    UIEventsPublisher::OnPlayEvent.Unsubscribe({this, &MusicController::OnPlayClicked});
    TakeOffPublisher::OnTakeOffEvent.Unsubscribe({this, &MusicController::StartGameplay});
    RevivePermissionProvider::OnReviveRequested.Unsubscribe(
        {this, &MusicController::HandleReviveRequest});
    RevivePermissionProvider::OnReviveGranted.Unsubscribe({this, &MusicController::HandleRevive});
}

void MusicController::Pause() {
    for (engine::AudioSource* track : {menu.get(), gameplay.get()})
        if (track && track->isPlaying()) track->Pause();
}

// A track that was never started stays silent.
void MusicController::UnPause() {
    for (engine::AudioSource* track : {menu.get(), gameplay.get()})
        if (track && !track->isPlaying()) track->UnPause();
}

void MusicController::OnPlayClicked() {
    StartRoutine(FadeOutMenu());
}

void MusicController::StartGameplay() {
    Invoke("StartGameplayCore", kGameplayDelay);
}

void MusicController::StartGameplayCore() {
    if (gameplay && !gameplay->isPlaying()) gameplay->Play();
}

// A second request while the track fades lets that fade go on: a second one would start from the
// lowered volume and give that back at its end.
void MusicController::HandleReviveRequest() {
    if (gameplay && !IsRoutineRunning(gameplayFade_))
        gameplayFade_ = StartRoutine(FadeOutGameplay());
}

// The gameplay fade, if still running, stops where it is, at the volume it has reached. The menu
// track's fade goes on to stop it: ended here, it would leave that track playing under this one.
void MusicController::HandleRevive() {
    if (!gameplay) return;
    StopRoutine(gameplayFade_);
    StartGameplayCore();
}

engine::Routine MusicController::FadeOutMenu() {
    float start = engine::Time::realtimeSinceStartup();
    float progress = 1;
    while (progress > kFadeEnd) {
        if (!menu) co_return;
        float since = engine::Time::realtimeSinceStartup() - start;
        progress = FadeProgress(menuMusicFadeOutSpeed * since, kMenuFadeRate);
        menu->SetVolume(progress * _initMenuVolume);
        co_await engine::EndOfFrame();
    }
    if (!menu) co_return;
    menu->Stop();
    menu->SetVolume(_initMenuVolume);
}

engine::Routine MusicController::FadeOutGameplay() {
    float initialVolume = gameplay->volume();
    float start = engine::Time::realtimeSinceStartup();
    float progress = 1;
    while (progress > kFadeEnd) {
        if (!gameplay) co_return;
        float since = engine::Time::realtimeSinceStartup() - start;
        progress = FadeProgress(since, kGameplayFadeRate);
        gameplay->SetVolume(progress * initialVolume);
        co_await engine::EndOfFrame();
    }
    if (!gameplay) co_return;
    gameplay->Pause();
    gameplay->SetVolume(initialVolume);
}

void MusicController::Reflect(engine::TypeBuilder<MusicController>& type) {
    type.Field("menu", &MusicController::menu)
        .Field("gameplay", &MusicController::gameplay)
        .Field("playOnStart", &MusicController::playOnStart)
        .Field("changeMusicOnTakeOff", &MusicController::changeMusicOnTakeOff)
        .Field("menuMusicFadeOutSpeed", &MusicController::menuMusicFadeOutSpeed)
        .PrivateField("_initMenuVolume", &MusicController::_initMenuVolume)
        .PrivateField("startMenuMusic", &MusicController::startMenuMusic_)
        .Method("Pause", &MusicController::Pause)
        .Method("UnPause", &MusicController::UnPause)
        .Method("StartGameplayCore", &MusicController::StartGameplayCore);
}

namespace {
const Skylark::GameType<MusicController> registration("MusicController");
}  // namespace
