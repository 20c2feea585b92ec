#pragma once
// Announces the Play button of a level's start menu on the Play channel.

#include "game/core/EventChannel.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class UIEventsPublisher : public engine::Behaviour {
public:
    static inline EventChannel<UIEventsPublisher> OnPlayEvent{"UIEventsPublisher.OnPlayEvent"};

    // Bound to the Play button; the level starter also calls it when the level plays on start.
    void PublishPlay() { OnPlayEvent.Raise(); }

    static void Reflect(engine::TypeBuilder<UIEventsPublisher>& type) {
        type.Method("PublishPlay", &UIEventsPublisher::PublishPlay);
    }
};
