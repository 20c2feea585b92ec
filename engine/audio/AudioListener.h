#pragma once
// The ears of the scene, and the game's global volume. The volume scales every sound the game
// makes (0 mutes, 1 is full); it lives for the run, is not stored, and every engine starts at 1.
// The component itself has no settings: it marks the object that hears (sounds are not
// positioned, so where it sits does not change what is heard).

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class AudioListener : public Behaviour {
public:
    static void Reflect(TypeBuilder<AudioListener>&) {}

    static float volume();
    // Clamped to 0..1; takes effect at once.
    static void SetVolume(float volume);
};

}  // namespace engine
