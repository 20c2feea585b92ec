#pragma once
// How each of the game's clips is made. The library synthesises a recipe the first time its
// clip is asked for.

#include "engine/audio/synth/Synth.h"

#include <span>

namespace engine {

struct ClipRecipe {
    const char* name;
    const char* description;
    bool loopable;
    synth::Samples (*make)();
    // The samples it comes out at, declared so that a run with no sound device knows the
    // clip's length without synthesising it (a test holds each to what synthesis gives).
    int sampleCount;
};

// Short sounds: the engine hum, pickups, knocks, warnings, menu sounds.
std::span<const ClipRecipe> SoundEffectRecipes();
// The two music loops; heavier, so made when first played.
std::span<const ClipRecipe> MusicRecipes();

}  // namespace engine
