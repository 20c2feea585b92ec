#pragma once
// Fades the image on its object in when the player presses Play (or when told to).

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class FadeInOnStart : public engine::Behaviour {
public:
    bool listenToPlayEvent = true;
    // Seconds of game time.
    float duration = 1;

    void Start() override;
    void OnDestroy() override;

    virtual void FadeIn();

    static void Reflect(engine::TypeBuilder<FadeInOnStart>& type);
};
