#pragma once
// Turns hard knocks of the aircraft's fuselage into hits (sound and camera noise) and crashes
// (a reset that costs a life).

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <string>

class MainManager;

namespace engine {
class AudioSource;
}

namespace Skylark {

class CrashController : public engine::Behaviour {
public:
    float crashImpulse = 10;
    float hitImpulse = 5;
    // A hit plays the clip set as `crash`, and a crash the one set as `hit`.
    std::string crash;
    std::string hit;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    static void Reflect(engine::TypeBuilder<CrashController>& type);

private:
    void RegisterHit();
    void RegisterCrash();
    engine::Routine CameraNoise();

    engine::Ref<engine::AudioSource> _soundSource;
    engine::Ref<MainManager> m_MainManager;
};

}  // namespace Skylark
