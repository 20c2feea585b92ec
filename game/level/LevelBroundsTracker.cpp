/*
 * Sends the aircraft back to its start when it leaves the level bounds, hiding the jump behind a
 * bloom flash. Trigger callbacks count the bounds colliders the aircraft is inside; when none is
 * left, a sound plays, the trails are cleared and a routine runs the flash, with the reset at its
 * peak. The bloom values read in Start are what the routine restores at the end.
 */
#include "game/level/LevelBroundsTracker.h"

#include "game/aircraft/AirplaneTrails.h"
#include "game/core/GameType.h"
#include "game/level/ObjectResetter.h"
#include "game/presentation/CameraEffects.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Bloom.h"

namespace Skylark {

using engine::Mathf::Lerp;

namespace {
constexpr float kFlashIntensity = 2.5f;
constexpr float kTweenDone = 0.1f;
}  // namespace

void LevelBroundsTracker::Start() {
    _soundSource = GetComponent<engine::AudioSource>();
    if (auto* bloom = FindCameraEffect<engine::Bloom>()) {
        _defaultBloomIntensity = bloom->intensity;
        _defaultBloomThreshold = bloom->threshold;
    }
}

void LevelBroundsTracker::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag(levelBoundsTag)) ++_currentSensorsCount;
}

void LevelBroundsTracker::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag(levelBoundsTag)) return;
    --_currentSensorsCount;
    // Bounds may overlap: leaving one of two takes the count from 2 to 1 and nothing happens,
    // while leaving the last triggers the reset.
    if (_currentSensorsCount <= 0) RegisterAbandonedLevel();
}

void LevelBroundsTracker::RegisterAbandonedLevel() {
    ++_boundsExits;
    if (_soundSource && !resetSound.empty()) _soundSource->PlayOneShot(resetSound);
    // Trails left on would draw a streak across the jump to the start.
    if (auto* trails = GetComponent<AirplaneTrails>()) {
        trails->DeactivateTrails();
        trails->ClearTrails();
    }
    StartRoutine(BoundsFade());
}

engine::Routine LevelBroundsTracker::BoundsFade() {
    engine::Ref<engine::Bloom> bloom = FindCameraEffect<engine::Bloom>();
    // Without a bloom effect there is nothing to flash, but the aircraft must still be reset.
    if (!bloom) {
        ResetAirplane();
        co_return;
    }
    // Flash up...
    float tween = 1;
    // The tween only times the loop. At 60 frames a second each step is 0.025, so it falls below
    // 0.1 after about 91 frames, or 1.5 seconds.
    do {
        float step = engine::Time::deltaTime() * 1.5f;
        bloom->intensity = Lerp(bloom->intensity, kFlashIntensity, step);
        bloom->threshold = Lerp(bloom->threshold, 0, step);
        tween = Lerp(tween, 0, step);
        co_await engine::EndOfFrame();
    } while (bloom && tween > kTweenDone);
    // Reached even if the bloom vanished during the flash, so the reset is not lost with it.
    ResetAirplane();
    // ...and back down with the aircraft at its start.
    tween = 1;
    // The step is twice as large here, so this half takes about 45 frames at the same rate.
    do {
        if (!bloom) co_return;
        float dt = engine::Time::deltaTime();
        bloom->intensity = Lerp(bloom->intensity, _defaultBloomIntensity, dt * 2);
        bloom->threshold = Lerp(bloom->threshold, 0, dt * 2);
        tween = Lerp(tween, 0, dt * 3);
        co_await engine::EndOfFrame();
    } while (tween > kTweenDone);
    if (!bloom) co_return;
    // The easing stops with roughly a fifth of the intensity gap still open, so the exact values
    // are set at the end.
    bloom->intensity = _defaultBloomIntensity;
    bloom->threshold = _defaultBloomThreshold;
}

void LevelBroundsTracker::ResetAirplane() {
    if (auto* resetter = GetComponent<ObjectResetter>()) resetter->DelayedReset(0);
}

void LevelBroundsTracker::Reflect(engine::TypeBuilder<LevelBroundsTracker>& type) {
    type.Field("levelBoundsTag", &LevelBroundsTracker::levelBoundsTag)
        .Field("resetSound", &LevelBroundsTracker::resetSound)
        .PrivateField("_currentSensorsCount", &LevelBroundsTracker::_currentSensorsCount)
        .PrivateField("_soundSource", &LevelBroundsTracker::_soundSource)
        .PrivateField("_defaultBloomIntensity", &LevelBroundsTracker::_defaultBloomIntensity)
        .PrivateField("_defaultBloomThreshold", &LevelBroundsTracker::_defaultBloomThreshold);
}

namespace {
const GameType<LevelBroundsTracker> registration("LevelBroundsTracker");
}  // namespace

}  // namespace Skylark
