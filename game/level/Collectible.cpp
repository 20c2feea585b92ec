/*
 * Runs a pickup from collection to disposal and tells its listeners about each change. Collect
 * starts the burst and a sound, hides the visible parts and sets a flag; Update then polls that
 * flag until the effect and the sounds have ended, and calls Dispose. Restore clears the flag and
 * shows the parts again, as long as the object has not been destroyed. The effect and sound
 * objects stay switched off until a collection needs them.
 */
#include "game/level/Collectible.h"

#include "game/core/GameType.h"
#include "game/level/ParticleScaler.h"
#include "game/options/Options.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>

namespace Skylark {

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

void CollectibleEvent::Invoke(engine::GameObject& object) const {
    bound.Invoke();
    // The loop runs over a copy, so a listener may add or remove listeners during the call. One
    // removed midway is still called this time, and one added waits for the next event.
    std::vector<Entry> listeners = listeners_;
    for (const Entry& entry : listeners)
        entry.listener(object);
}

// Ids count up from 1 and are not reused, so 0 is never handed out and an old id cannot remove a
// newer listener.
CollectibleEvent::ListenerId CollectibleEvent::AddListener(Listener listener) {
    listeners_.push_back({++lastId_, std::move(listener)});
    return lastId_;
}

void CollectibleEvent::RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Entry& entry) { return entry.id == id; });
}

void Collectible::Awake() {
    if (PickupEffect) PickupEffect->gameObject().SetActive(false);
    // Remembered so that Restore does not show a shadow that was already off at the start.
    if (ShadowObject) bShadowWasActive = ShadowObject->activeSelf();
    bWasDestroyed = false;
    bCollected = false;
}

void Collectible::OnEnable() {
    // Keeps the sound objects silent on enabling; PlaySound switches on just the one it picks.
    SetSoundsActive(false);
}

void Collectible::Start() {
    // The player's frame cap, 60 frames a second unless they chose another.
    engine::Application::SetTargetFrameRate(Options::TargetFrameRate());
}

void Collectible::Update() {
    // With neither an effect nor a playing sound, both tests pass at once and the first Update
    // after collection disposes of the pickup.
    if (bCollected && EffectOver() && SoundsOver()) Dispose();
}

void Collectible::OnDestroy() {
    // Set before the event, so a listener that calls Restore gets the error and not a
    // half-restored pickup.
    bWasDestroyed = true;
    OnDestroyed.Invoke(gameObject());
}

void Collectible::Collect() {
    if (bCollected) return;
    if (PlayParticles) PlayEffect();
    if (PlaySounds) PlaySound();
    SetActive(MeshObject, false);
    SetActive(ShadowObject, false);
    // Set before the listeners run, so one that calls Collect again returns at the top and cannot
    // count the pickup twice.
    bCollected = true;
    OnCollected.Invoke(gameObject());
}

void Collectible::Restore() {
    if (bWasDestroyed) {
        engine::Log::Error("Collectible " + gameObject().name() +
                           " cannot be restored: its object was already destroyed");
        return;
    }
    bCollected = false;
    SetActive(MeshObject, true);
    if (bShadowWasActive) SetActive(ShadowObject, true);
    OnRestored.Invoke(gameObject());
}

void Collectible::Dispose() {
    if (DestroyOnCollected) {
        engine::Destroy(&gameObject());
        return;
    }
    if (PickupEffect) PickupEffect->gameObject().SetActive(false);
    gameObject().SetActive(false);
    SetSoundsActive(false);
}

// The order matters: Awake switched the effect's object off, so it is switched on first, and the
// scale is applied before the particles start.
void Collectible::PlayEffect() {
    if (!PickupEffect) return;
    engine::GameObject& effect = PickupEffect->gameObject();
    effect.SetActive(true);
    if (auto* scaler = effect.GetComponent<ParticleScaler>()) scaler->ApplyScale();
    PickupEffect->Play();
}

void Collectible::PlaySound() {
    if (PickupSounds.empty()) return;
    int count = static_cast<int>(PickupSounds.size());
    // The index must stay within 0 to count - 1, so this relies on Range leaving out its upper
    // bound: three sounds give 0, 1 or 2. If the picked entry is null, nothing plays and no other
    // is tried.
    int pick = count == 1 ? 0 : engine::Random::Range(0, count);
    engine::AudioSource* sound = PickupSounds[pick].get();
    if (!sound) return;
    sound->gameObject().SetActive(true);
    sound->Play();
}

bool Collectible::EffectOver() const {
    return !PickupEffect || !PickupEffect->IsAlive();
}

bool Collectible::SoundsOver() const {
    // An empty list counts as over, and null entries are passed by.
    return std::none_of(PickupSounds.begin(), PickupSounds.end(),
                        [](const auto& sound) { return sound && sound->isPlaying(); });
}

void Collectible::SetSoundsActive(bool active) {
    for (const auto& sound : PickupSounds)
        if (sound) sound->gameObject().SetActive(active);
}

void Collectible::Reflect(engine::TypeBuilder<Collectible>& type) {
    type.Field("MeshObject", &Collectible::MeshObject)
        .Field("ShadowObject", &Collectible::ShadowObject)
        .Field("PlaySounds", &Collectible::PlaySounds)
        .Field("PlayParticles", &Collectible::PlayParticles)
        .Field("PickupEffect", &Collectible::PickupEffect)
        .Field("PickupSounds", &Collectible::PickupSounds)
        .Field("DestroyOnCollected", &Collectible::DestroyOnCollected)
        .Field("OnCollected", &Collectible::OnCollected)
        .Field("OnRestored", &Collectible::OnRestored)
        .Field("OnDestroyed", &Collectible::OnDestroyed)
        .PrivateField("bWasDestroyed", &Collectible::bWasDestroyed)
        .PrivateField("bCollected", &Collectible::bCollected)
        .PrivateField("bShadowWasActive", &Collectible::bShadowWasActive)
        .Method("Collect", &Collectible::Collect)
        .Method("Restore", &Collectible::Restore)
        .Method("Dispose", &Collectible::Dispose);
}

namespace {
const GameType<Collectible> registration("Collectible");
}  // namespace

}  // namespace Skylark
