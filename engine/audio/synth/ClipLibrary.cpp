/*
 * Finds audio clips by name among those added during a run and those that recipes can synthesise.
 * Get and GetLengthOnly share one lookup, Find, and differ only in the cache they hand it and in
 * how they turn a recipe into a clip. Synthesize and GetUnkept deal in built-in clips alone and
 * leave the caches as they were. Reset empties the added clips but not the caches.
 */
#include "engine/audio/synth/ClipLibrary.h"

#include "engine/audio/synth/ClipRecipes.h"
#include "engine/core/ProcessState.h"

#include <map>

namespace engine {

namespace {

// A linear search, sound effects before music; null is how the callers learn that a name is not
// built in.
const ClipRecipe* FindRecipe(std::string_view name) {
    for (auto recipes : {SoundEffectRecipes(), MusicRecipes()})
        for (const ClipRecipe& recipe : recipes)
            if (name == recipe.name) return &recipe;
    return nullptr;
}

using ClipCache = std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>;

// Synthesis is a pure function of the name, so made clips are kept across engines.
ClipCache& MadeClips() {
    // Kept apart from the measured clips so that Get can never return a cached clip that has only
    // a length. The std::less<> in the map type lets find take a string_view without building a
    // string.
    static ClipCache made;
    return made;
}

// Built-in clips a silent run asked for, by length alone.
ClipCache& MeasuredClips() {
    static ClipCache measured;
    return measured;
}

// Clips the game adds belong to one engine's run.
class AddedClips : public ProcessState {
public:
    // Borrowed: the pointer is good only until the clip is replaced or Reset runs.
    const AudioClip* Find(std::string_view name) const {
        auto found = clips_.find(name);
        return found == clips_.end() ? nullptr : found->second.get();
    }
    std::shared_ptr<const AudioClip> Get(std::string_view name) const {
        auto found = clips_.find(name);
        return found == clips_.end() ? nullptr : found->second;
    }
    // Replaces an earlier clip of the same name. The clip must not be null, since its name becomes
    // the key.
    void Add(std::shared_ptr<const AudioClip> clip) { clips_[clip->name()] = std::move(clip); }

    // Only the map's references go; a caller still holding a clip keeps it alive.
    void Reset() override { clips_.clear(); }
    bool IsClean() const override { return true; }
    std::string Describe() const override { return "added audio clips"; }

private:
    ClipCache clips_;
};
AddedClips added;

std::shared_ptr<AudioClip> Make(const ClipRecipe& recipe) {
    return std::make_shared<AudioClip>(recipe.name, synth::kSampleRate, recipe.make(),
                                       recipe.loopable);
}

// A clip the game added, else the cached one, else the recipe's made by `make` and cached.
template <class MakeClip>
std::shared_ptr<const AudioClip> Find(std::string_view name, ClipCache& cache, MakeClip make) {
    // Added clips are returned before the cache is touched, so they are never stored in it and the
    // built-in clip comes back after Reset.
    if (auto clip = added.Get(name)) return clip;
    if (auto found = cache.find(name); found != cache.end()) return found->second;
    const ClipRecipe* recipe = FindRecipe(name);
    // An unknown name is not cached, so a clip added under it later is found.
    if (!recipe) return nullptr;
    std::shared_ptr<const AudioClip> clip = make(*recipe);
    cache.emplace(recipe->name, clip);
    return clip;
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

std::vector<std::string> ClipLibrary::SoundEffectNames() {
    std::vector<std::string> names;
    for (const ClipRecipe& recipe : SoundEffectRecipes())
        names.emplace_back(recipe.name);
    return names;
}

bool ClipLibrary::Has(std::string_view name) {
    return added.Find(name) || FindRecipe(name);
}

bool ClipLibrary::IsAdded(std::string_view name) {
    return added.Find(name) != nullptr;
}

std::shared_ptr<const AudioClip> ClipLibrary::Get(std::string_view name) {
    return Find(name, MadeClips(), [](const ClipRecipe& recipe) { return Make(recipe); });
}

std::shared_ptr<const AudioClip> ClipLibrary::GetLengthOnly(std::string_view name) {
    return Find(name, MeasuredClips(), [](const ClipRecipe& recipe) {
        // The length comes from the recipe's declared count without running it, so that count must
        // match the number of samples the recipe makes.
        return std::make_shared<const AudioClip>(AudioClip::LengthOnly(
            recipe.name, synth::kSampleRate, recipe.sampleCount, recipe.loopable));
    });
}

std::shared_ptr<AudioClip> ClipLibrary::Synthesize(std::string_view name) {
    const ClipRecipe* recipe = FindRecipe(name);
    return recipe ? Make(*recipe) : nullptr;
}

// Added clips are not consulted, so a name that an added clip hides still gives the built-in one.
// A fresh synthesis is not cached, so its samples are freed once the caller lets go.
std::shared_ptr<const AudioClip> ClipLibrary::GetUnkept(std::string_view name) {
    if (auto made = MadeClips().find(name); made != MadeClips().end()) return made->second;
    return Synthesize(name);
}

void ClipLibrary::Add(std::shared_ptr<const AudioClip> clip) {
    // A null clip is ignored, as AddedClips::Add reads the name through the pointer.
    if (clip) added.Add(std::move(clip));
}

}  // namespace engine
