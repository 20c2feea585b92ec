#pragma once
// The ears of the scene, the game's global volume and the volumes of its music and effects. The volume scales every sound the game
// makes (0 mutes, 1 is full); it lives for the run, is not stored, and every engine starts at 1.
// The component itself has no settings: it marks the object that hears (sounds are not
// positioned, so where it sits does not change what is heard).

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// What a sound is, for the player's volumes: the music, or every other sound.
enum class AudioGroup { Effects, Music };

class AudioListener : public Behaviour {
public:
    static void Reflect(TypeBuilder<AudioListener>&) {}

    static float volume();
    // Clamped to 0..1; takes effect at once.
    static void SetVolume(float volume);

    // The player's volume of a group (0..1, 1 at the start of every engine): it scales the
    // sources of that group under the global volume, which the sound button mutes on its own.
    static float groupVolume(AudioGroup group);
    // Clamped to 0..1; sources that are playing take it up at the next frame.
    static void SetGroupVolume(AudioGroup group, float volume);
};

}  // namespace engine
