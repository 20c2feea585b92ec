#pragma once
// The game's clips by name. Every built-in clip is synthesised from its recipe the first time it
// is asked for and kept for the rest of the run; nothing is read from files.
//
//     std::shared_ptr<const AudioClip> chime = ClipLibrary::Get("star");
//
// Names: "engine_hum" (loops), "drone_hum" (loops), "star", "diamond", "hit", "crash", "bounds_reset", "low_fuel",
// "level_fail", "revive", "button_click", "unlock", "locked", "start", and the music loops
// "music_menu" and "music_gameplay". Main loop only.

#include "engine/audio/AudioClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ClipLibrary {
public:
    // The built-in clips, sound effects first, then music.
    static const std::vector<std::string>& BuiltInNames();
    static std::vector<std::string> SoundEffectNames();
    // What a built-in clip sounds like, in a few words ("" for another name).
    static std::string_view Describe(std::string_view name);
    // A built-in clip or one added during this engine's run.
    static bool Has(std::string_view name);
    // One added during this engine's run, which hides a built-in clip of the name.
    static bool IsAdded(std::string_view name);

    // The clip, made on first use; null for a name that is neither built in nor added.
    static std::shared_ptr<const AudioClip> Get(std::string_view name);
    // What a run with no sound device needs of a built-in clip: its name, rate and length,
    // without the samples (the music's are 3.5 MB), and without synthesising it: each recipe
    // declares its length. A clip the game added is returned whole.
    static std::shared_ptr<const AudioClip> GetLengthOnly(std::string_view name);
    // A fresh, unshared synthesis of a built-in clip (null for another name): the same samples
    // every time.
    static std::shared_ptr<AudioClip> Synthesize(std::string_view name);
    // The built-in clip as made before, else a fresh synthesis kept by no one but the caller:
    // for a sound device, which takes its own copy of the samples.
    static std::shared_ptr<const AudioClip> GetUnkept(std::string_view name);

    // Adds a clip of the game's own under its name, until the engine ends; it hides a built-in
    // clip of the same name.
    static void Add(std::shared_ptr<const AudioClip> clip);
};

}  // namespace engine
