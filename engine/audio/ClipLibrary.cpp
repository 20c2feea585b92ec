/*
 * Answers lookups of audio clips by name from two sources: clips added during a run, and recipes
 * that synthesise the built-in ones. Get and GetLengthOnly try the added clips first, then a cache
 * of their own, and only then go to the recipe and cache the result. Nothing here empties those
 * two caches, whereas Reset empties the added clips.
 */
#include "engine/audio/ClipLibrary.h"

#include "engine/audio/ClipRecipes.h"
#include "engine/core/ProcessState.h"

#include <map>

namespace engine {

namespace {

// Sound effects are searched before music, so a name in both lists would give the sound effect.
// Null means the name is not built in.
const ClipRecipe* FindRecipe(std::string_view name) {
    for (auto recipes : {SoundEffectRecipes(), MusicRecipes()})
        for (const ClipRecipe& recipe : recipes)
            if (name == recipe.name) return &recipe;
    return nullptr;
}

// Synthesis is a pure function of the name, so made clips are kept across engines.
std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& MadeClips() {
    static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> made;
    return made;
}

// Built-in clips a silent run asked for, by length alone.
std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& MeasuredClips() {
    static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> measured;
    return measured;
}

// Clips the game adds belong to one engine's run.
class AddedClips : public ProcessState {
public:
    // The pointer is borrowed and lasts only until the clip is replaced or Reset runs; Get shares
    // ownership instead.
    const AudioClip* Find(std::string_view name) const {
        auto found = clips_.find(name);
        return found == clips_.end() ? nullptr : found->second.get();
    }
    std::shared_ptr<const AudioClip> Get(std::string_view name) const {
        auto found = clips_.find(name);
        return found == clips_.end() ? nullptr : found->second;
    }
    // A second clip under the same name replaces the first. The clip must not be null, as its name
    // is read for the key.
    void Add(std::shared_ptr<const AudioClip> clip) { clips_[clip->name()] = std::move(clip); }

    void Reset() override { clips_.clear(); }
    bool IsClean() const override { return true; }
    std::string Describe() const override { return "added audio clips"; }

private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};
AddedClips added;

std::shared_ptr<AudioClip> Make(const ClipRecipe& recipe) {
    return std::make_shared<AudioClip>(recipe.name, synth::kSampleRate, recipe.make(),
                                       recipe.loopable);
}

}  // namespace

const std::vector<std::string>& ClipLibrary::BuiltInNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (auto recipes : {SoundEffectRecipes(), MusicRecipes()})
            for (const ClipRecipe& recipe : recipes)
                all.emplace_back(recipe.name);
        return all;
    }();
    return names;
}

std::string_view ClipLibrary::Describe(std::string_view name) {
    const ClipRecipe* recipe = FindRecipe(name);
    return recipe ? recipe->description : "";
}

bool ClipLibrary::Has(std::string_view name) {
    return added.Find(name) || FindRecipe(name);
}

std::shared_ptr<const AudioClip> ClipLibrary::Get(std::string_view name) {
    // An added clip wins over a built-in one and never enters the cache, so the built-in clip is
    // found again after Reset.
    if (auto clip = added.Get(name)) return clip;
    auto& made = MadeClips();
    if (auto found = made.find(name); found != made.end()) return found->second;
    const ClipRecipe* recipe = FindRecipe(name);
    if (!recipe) return nullptr;
    std::shared_ptr<const AudioClip> clip = Make(*recipe);
    made.emplace(recipe->name, clip);
    return clip;
}

std::shared_ptr<const AudioClip> ClipLibrary::GetLengthOnly(std::string_view name) {
    if (auto clip = added.Get(name)) return clip;
    auto& measured = MeasuredClips();
    if (auto found = measured.find(name); found != measured.end()) return found->second;
    const ClipRecipe* recipe = FindRecipe(name);
    if (!recipe) return nullptr;
    // A clip already made in full gives its count for nothing; otherwise the recipe runs just to
    // be counted and its samples are dropped at once.
    auto made = MadeClips().find(name);
    int sampleCount = made != MadeClips().end() ? made->second->sampleCount()
                                                : static_cast<int>(recipe->make().size());
    auto clip = std::make_shared<const AudioClip>(
        AudioClip::LengthOnly(recipe->name, synth::kSampleRate, sampleCount, recipe->loopable));
    measured.emplace(recipe->name, clip);
    return clip;
}

// The returned clips are dropped here because the cache behind Get keeps them.
void ClipLibrary::PreloadSoundEffects() {
    for (const ClipRecipe& recipe : SoundEffectRecipes())
        Get(recipe.name);
}

// Passes by the added clips and both caches, so each call runs the recipe again and returns a
// separate clip the caller may change.
std::shared_ptr<AudioClip> ClipLibrary::Synthesize(std::string_view name) {
    const ClipRecipe* recipe = FindRecipe(name);
    return recipe ? Make(*recipe) : nullptr;
}

void ClipLibrary::Add(std::shared_ptr<const AudioClip> clip) {
    if (clip) added.Add(std::move(clip));
}

}  // namespace engine
