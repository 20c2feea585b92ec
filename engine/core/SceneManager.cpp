/*
 * Turns requests for a scene into at most one pending load, and swaps the active scene when that
 * load is carried out. The static calls go to the current engine's manager, where RequestLoad
 * checks the name or index and CarryOutPendingLoad later runs LoadNow. Both LoadNow and
 * LoadFileNow end in Load, which builds the new scene completely before it unloads the old one.
 * Requested loads report bad content to the failure listeners, while direct loads throw it to
 * their caller.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/internal/SceneBuilder.h"

#include <fmt/format.h>

namespace engine {

// The build list is read into a local first, so a throw leaves the content in use as it was.
void SceneManager::SetContent(const std::filesystem::path& root) {
    Content content(root);
    content.LoadBuildList();
    content_ = std::move(content);
}

void SceneManager::LoadScene(std::string_view name) { Engine::Current().scenes().RequestLoad(name); }
void SceneManager::LoadScene(int buildIndex) {
    Engine::Current().scenes().RequestLoad(buildIndex);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    return Engine::Current().scenes().RequestLoad(name);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return Engine::Current().scenes().RequestLoad(buildIndex);
}
const Scene& SceneManager::GetActiveScene() { return Engine::Current().world().activeScene(); }
int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(Engine::Current().scenes().content().scenes().size());
}

// An unknown name fails at once: the operation comes back done but not succeeded, and a load
// already pending stays pending.
std::shared_ptr<AsyncOperation> SceneManager::RequestLoad(std::string_view name) {
    auto operation = std::make_shared<AsyncOperation>();
    if (content_.BuildIndexOf(std::string(name)) < 0) {
        ReportFailedLoad(fmt::format("Scene \"{}\" is not in the build list.", name));
        operation->done_ = true;
        return operation;
    }
    // A later request in the same frame replaces an earlier one; the earlier one reports done.
    if (pending_) pending_->operation->done_ = true;
    pending_ = Request{std::string(name), operation};
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::RequestLoad(int buildIndex) {
    const auto& scenes = content_.scenes();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) {
        ReportFailedLoad(fmt::format("There is no scene at build index {}.", buildIndex));
        auto operation = std::make_shared<AsyncOperation>();
        operation->done_ = true;
        return operation;
    }
    return RequestLoad(scenes[static_cast<size_t>(buildIndex)]);
}

void SceneManager::CarryOutPendingLoad() {
    if (!pending_) return;
    // Taken out and cleared before loading, so that a request made while the scene loads is kept
    // for the next call instead of being wiped here.
    Request request = std::move(*pending_);
    pending_.reset();
    try {
        LoadNow(request.name);
        request.operation->succeeded_ = true;
    } catch (const ContentError& e) {
        ReportFailedLoad(std::string("Scene not loaded: ") + e.what());
    }
    // Set on success and on reported failure alike, and only after the new objects have been
    // finished, so code they run still sees the operation as not done.
    request.operation->done_ = true;
}

void SceneManager::LoadNow(const std::string& name) {
    int buildIndex = content_.BuildIndexOf(name);
    // Checked here too, because direct callers skip RequestLoad and SetContent may have changed
    // the list since the request.
    if (buildIndex < 0) throw ContentError("build.json", "scene \"" + name + "\" is not in the build list");
    std::string file = content_.SceneFile(name);
    Load(name, buildIndex, file, content_.ReadJson(file));
}

void SceneManager::LoadFileNow(const std::filesystem::path& file) {
    std::string label = file.string();
    Load(file.stem().string(), -1, label, Content::ReadJsonFile(file, label));
}

void SceneManager::Load(const std::string& name, int buildIndex, const std::string& label,
                        const nlohmann::json& json) {
    World& world = engine_.world();
    auto scene = std::make_unique<Scene>(world, name, buildIndex);
    scene->path_ = label;
    // Without a settings object the scene keeps its empty one, so readers find an object either
    // way.
    if (json.is_object() && json.contains("settings") && json["settings"].is_object())
        scene->settings_ = json["settings"];

    // Build the whole new scene before touching the old one: bad content leaves it as it was.
    SceneBuilder builder(world, engine_.types(), content_, *scene);
    try {
        builder.BuildScene(json, label);
    } catch (...) {
        // Catches every exception, not just ContentError, so the builder is told to abandon its
        // work before the error travels on.
        builder.Abandon();
        throw;
    }
    world.UnloadObjectsOf(world.activeScene());
    // Objects made by the old scene's last hooks join the new one rather than vanish.
    world.MoveObjects(world.activeScene(), *scene);
    // Taken before the move below empties the pointer; the settings and listeners still need the
    // scene.
    Scene& added = *scene;
    world.ReplaceActiveScene(std::move(scene));
    engine_.ApplySceneSettings(added);
    for (auto& listener : loadedListeners_) listener(added);
    // Before the new objects awake, so that what they log follows it.
    Log::Info("Scene loaded: " + name);
    world.FinishBuild(builder.built());
}

void SceneManager::ReportFailedLoad(const std::string& error) {
    Log::Error(error);
    for (auto& listener : failedListeners_)
        listener(error);
}

void SceneManager::AddFailedLoadListener(std::function<void(const std::string&)> listener) {
    failedListeners_.push_back(std::move(listener));
}

void SceneManager::AddLoadedListener(std::function<void(Scene&)> listener) {
    loadedListeners_.push_back(std::move(listener));
}

}  // namespace engine
