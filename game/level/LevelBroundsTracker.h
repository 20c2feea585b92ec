#pragma once
// Notices the aircraft leaving the level's flight area, the union of the trigger volumes that
// carry the bounds tag, and resets it after a bloom flash.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <string>

namespace engine {
class AudioSource;
}

namespace Skylark {

class LevelBroundsTracker : public engine::Behaviour {
public:
    std::string levelBoundsTag;
    std::string resetSound;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Inside at least one bounds volume.
    bool insideBounds() const { return _currentSensorsCount > 0; }
    // How often the aircraft has left the bounds in this level.
    int32_t boundsExits() const { return _boundsExits; }

    static void Reflect(engine::TypeBuilder<LevelBroundsTracker>& type);

private:
    void RegisterAbandonedLevel();
    engine::Routine BoundsFade();
    void ResetAirplane();

    int32_t _currentSensorsCount = 0;
    int32_t _boundsExits = 0;
    engine::Ref<engine::AudioSource> _soundSource;
    float _defaultBloomIntensity = 0;
    float _defaultBloomThreshold = 0;
};

}  // namespace Skylark
