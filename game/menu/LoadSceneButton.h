#pragma once
// A menu button that loads a scene by name.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <string>

class LoadSceneButton : public engine::Behaviour {
public:
    std::string sceneName;

    void OnClick();

    static void Reflect(engine::TypeBuilder<LoadSceneButton>& type);
};
