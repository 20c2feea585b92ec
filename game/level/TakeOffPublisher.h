#pragma once
// Announces take-off: one second after the aircraft's detector starts, and again whenever the
// aircraft leaves its take-off platform after more than a second of contact.

#include "game/core/EventChannel.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Skylark {

class TakeOffPublisher : public engine::Behaviour {
public:
    static constexpr float MIN_LANDING_DURATION = 1.0f;
    static constexpr float MIN_TIME_BETWEEN_LANDINGS = 10.0f;

    static inline EventChannel<TakeOffPublisher> OnTakeOffEvent{"TakeOffPublisher.OnTakeOffEvent"};

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

    static void Reflect(engine::TypeBuilder<TakeOffPublisher>& type);

private:
    void TakeOff();

    // Game time of the recorded platform contact; negative while none is recorded.
    float _collisionEnterTime = -1;
};

}  // namespace Skylark
