#include "game/level/TakeOffPublisher.h"

#include "game/core/GameType.h"
#include "game/core/Tags.h"

#include "engine/core/Time.h"
#include "engine/physics/Collision.h"

namespace Skylark {

void TakeOffPublisher::Start() { Invoke("TakeOff", 1.0f); }

void TakeOffPublisher::OnCollisionEnter(const engine::Collision& collision) {
    float now = engine::Time::time();
    // Bounces and sliding over several platform colliders keep the first contact time.
    bool noRecentContact =
        _collisionEnterTime < 0 || now - _collisionEnterTime > MIN_TIME_BETWEEN_LANDINGS;
    if (noRecentContact && collision.gameObject->CompareTag(Tags::TakeOffPlatform))
        _collisionEnterTime = now;
}

void TakeOffPublisher::OnCollisionExit(const engine::Collision& collision) {
    // With no contact recorded the difference is the game time plus one, so any exit counts.
    float onPlatform = engine::Time::time() - _collisionEnterTime;
    if (onPlatform > MIN_LANDING_DURATION && collision.gameObject->CompareTag(Tags::TakeOffPlatform))
        OnTakeOffEvent.Raise();
}

void TakeOffPublisher::TakeOff() { OnTakeOffEvent.Raise(); }

void TakeOffPublisher::Reflect(engine::TypeBuilder<TakeOffPublisher>& type) {
    type.PrivateField("_collisionEnterTime", &TakeOffPublisher::_collisionEnterTime)
        .Method("TakeOff", &TakeOffPublisher::TakeOff);
}

namespace {
const GameType<TakeOffPublisher> registration("TakeOffPublisher");
}  // namespace

}  // namespace Skylark
