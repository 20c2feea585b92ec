#pragma once
// The startup scene's stand-in until the consent flow exists: wakes the game state hub and
// loads the menu at once.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class LoadFirstScene : public engine::Behaviour {
public:
    int buildIndex = 1;

    void Start() override;

    static void Reflect(engine::TypeBuilder<LoadFirstScene>& type) {
        type.Field("buildIndex", &LoadFirstScene::buildIndex);
    }
};
