#pragma once
// A button that leaves the scene through a colour fade. Game time runs again first, so that
// leaving from the pause menu or the fail menu works like leaving from anywhere else.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

#include <string>

class SceneTransition : public engine::Behaviour {
public:
    std::string scene = "<Insert scene name>";
    // Seconds of real time: half to cover the screen, half to uncover the new scene.
    float duration = 1;
    engine::Color color{0, 0, 0, 1};
    // A clip played on the audio source of this object as the fade begins; may be empty.
    std::string sndStart;

    void PerformTransition();

    static void Reflect(engine::TypeBuilder<SceneTransition>& type);

private:
    void PlayStartSound();
};
