#pragma once
// The camera's image effects, as the level components find them: on the main camera, else the
// first one in the loaded scenes.

#include "engine/core/World.h"
#include "engine/render/Camera.h"

template <class Effect>
Effect* FindCameraEffect() {
    if (engine::Camera* camera = engine::Camera::main())
        if (auto* effect = camera->GetComponent<Effect>()) return effect;
    return engine::FindObjectOfType<Effect>();
}
