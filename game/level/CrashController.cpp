/*
 * Sorts collisions of the fuselage by the strength of their impulse. Each one above the lower
 * threshold plays a sound and starts a timed burst of camera noise; one above the higher threshold
 * also marks the shared MainManager as crashed and asks the ObjectResetter on this object for a
 * delayed reset. The crashed flag in MainManager is what keeps later knocks from starting another
 * reset.
 */
#include "game/level/CrashController.h"

#include "game/core/GameType.h"
#include "game/core/MainManager.h"
#include "game/level/ObjectResetter.h"
#include "game/presentation/CameraEffects.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/NoiseAndScratches.h"

#include <algorithm>

namespace Skylark {

namespace {
// Only the aircraft's fuselage collider, on an object of this name, can crash it.
constexpr const char* kFuselageName = "Collider";
constexpr float kCrashResetDelay = 0.4f;
constexpr double kCameraNoiseSeconds = 1.0;
}  // namespace

void CrashController::Start() {
    _soundSource = GetComponent<engine::AudioSource>();
    m_MainManager = MainManager::Instance();
}

void CrashController::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.contacts.empty()) return;
    // One contact on the fuselage is enough, even if other parts touch in the same collision.
    bool fuselage =
        std::any_of(collision.contacts.begin(), collision.contacts.end(),
                    [](const engine::ContactPoint& contact) {
                        return contact.thisCollider &&
                               contact.thisCollider->gameObject().name() == kFuselageName;
                    });
    if (!fuselage) return;
    float impulse = glm::length(collision.impulse);
    // The two tests are independent and strict. With the default thresholds of 5 and 10, an
    // impulse of 7 is a hit, 12 is a hit and a crash, and exactly 5 is neither.
    if (impulse > hitImpulse) RegisterHit();
    if (impulse > crashImpulse) RegisterCrash();
}

void CrashController::RegisterHit() {
    engine::Log::Info("RegisterHit");
    if (_soundSource && _soundSource->isActiveAndEnabled()) _soundSource->PlayOneShot(crash);
    StartRoutine(CameraNoise());
}

void CrashController::RegisterCrash() {
    engine::Log::Info("RegisterCrash");
    // Falls back to the singleton when the reference taken in Start is empty.
    MainManager* hub = m_MainManager ? m_MainManager.get() : MainManager::Instance();
    // A crash already being handled cannot start a second reset.
    if (hub->bCrashed) return;
    // Set before the reset is scheduled, so further knocks during the delay stop at the check
    // above. Nothing in this class clears it.
    hub->bCrashed = true;
    if (_soundSource) _soundSource->PlayOneShot(hit);
    hub->bReset = true;
    if (auto* resetter = GetComponent<ObjectResetter>()) resetter->DelayedReset(kCrashResetDelay);
}

engine::Routine CrashController::CameraNoise() {
    auto* noise = FindCameraEffect<engine::NoiseAndScratches>();
    if (!noise) co_return;
    // The effect may be destroyed during the wait, so it is held through a Ref and tested again
    // before it is switched off.
    engine::Ref<engine::NoiseAndScratches> effect = noise;
    effect->SetEnabled(true);
    co_await engine::WaitForSeconds(kCameraNoiseSeconds);
    if (effect) effect->SetEnabled(false);
}

void CrashController::Reflect(engine::TypeBuilder<CrashController>& type) {
    type.Field("crashImpulse", &CrashController::crashImpulse)
        .Field("hitImpulse", &CrashController::hitImpulse)
        .Field("crash", &CrashController::crash)
        .Field("hit", &CrashController::hit)
        .PrivateField("_soundSource", &CrashController::_soundSource)
        .PrivateField("m_MainManager", &CrashController::m_MainManager);
}

namespace {
const GameType<CrashController> registration("CrashController");
}  // namespace

}  // namespace Skylark
