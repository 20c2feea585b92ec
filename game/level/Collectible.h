#pragma once
// How a pickup looks when it is collected: its mesh and shadow disappear, its burst and one of
// its sounds play, and once both are over the pickup is switched off (or destroyed).

#include "engine/core/Component.h"
#include "engine/core/EventBinding.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace Skylark {

// A collectible's notification: the calls bound in content (methods without a parameter, such
// as a counter's OnCollected), then the listeners added in code, which get the collectible's
// scene object.
class CollectibleEvent {
public:
    using Listener = std::function<void(engine::GameObject&)>;
    using ListenerId = uint64_t;

    void Invoke(engine::GameObject& object) const;
    ListenerId AddListener(Listener listener);
    void RemoveListener(ListenerId id);

    engine::EventBinding<> bound;

private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    ListenerId lastId_ = 0;
};

class Collectible : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> MeshObject;
    engine::Ref<engine::GameObject> ShadowObject;
    bool PlaySounds = true;
    bool PlayParticles = true;
    // The collection burst; may be empty.
    engine::Ref<engine::ParticleSystem> PickupEffect;
    // One of them, picked at random, plays on collection.
    std::vector<engine::Ref<engine::AudioSource>> PickupSounds;
    bool DestroyOnCollected = false;
    CollectibleEvent OnCollected;
    CollectibleEvent OnRestored;
    CollectibleEvent OnDestroyed;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    // Disposes of a collected pickup once its burst and sound are over.
    void Update() override;
    void OnDestroy() override;

    // Plays the collection and hides the pickup; a second call does nothing.
    void Collect();
    // Shows a collected pickup again, unless its object has been destroyed.
    void Restore();
    // Destroys or switches off the pickup.
    void Dispose();

    bool collected() const { return bCollected; }

    static void Reflect(engine::TypeBuilder<Collectible>& type);

private:
    void PlayEffect();
    void PlaySound();
    bool EffectOver() const;
    bool SoundsOver() const;
    void SetSoundsActive(bool active);

    bool bWasDestroyed = false;
    bool bCollected = false;
    bool bShadowWasActive = false;
};

}  // namespace Skylark

namespace engine {
// In content a collectible's event is a list of calls, as a button's onClick.
template <>
struct FieldCodec<Skylark::CollectibleEvent> {
    static std::string Name() { return FieldCodec<EventBinding<>>::Name(); }
    static Json Write(const Skylark::CollectibleEvent& event, WriteContext& context) {
        return FieldCodec<EventBinding<>>::Write(event.bound, context);
    }
    static void Read(Skylark::CollectibleEvent& event, const Json& j, ReadContext& context) {
        FieldCodec<EventBinding<>>::Read(event.bound, j, context);
    }
};
}  // namespace engine
