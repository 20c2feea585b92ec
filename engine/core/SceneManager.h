#pragma once
// Loading scenes by name, by build index and asynchronously. A load asked for during a frame is
// carried out at the start of the next one; objects marked to survive scene loads stay.

#include "engine/core/Content.h"
#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

// The progress of an asynchronous load; done once the scene has been loaded (or has failed).
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    // Whether the load went through; read after isDone.
    bool succeeded() const { return succeeded_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }

private:
    friend class SceneManager;
    bool done_ = false;
    bool succeeded_ = false;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    // Sets the content folder and reads its build list; throws ContentError.
    void SetContent(const std::filesystem::path& root);
    const Content& content() const { return content_; }

    // --- As the game calls them: carried out at the start of the next frame ---
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static const Scene& GetActiveScene();
    static int sceneCountInBuildSettings();

    std::shared_ptr<AsyncOperation> RequestLoad(std::string_view name);
    std::shared_ptr<AsyncOperation> RequestLoad(int buildIndex);
    bool HasPendingLoad() const { return pending_.has_value(); }
    // Step 2 of the frame. A scene that fails to load is an error line; the old scene stays.
    void CarryOutPendingLoad();

    // --- At once (start-up, tests); throw ContentError and keep the old scene on failure ---
    void LoadNow(const std::string& name);
    void LoadFileNow(const std::filesystem::path& file);

    // Called for every new active scene once the old one is gone and before the new objects
    // awake, so that the modules can take up its settings (gravity, sky).
    void AddLoadedListener(std::function<void(Scene&)> listener);
    // Called with the error line of every load the game asked for that did not happen (not
    // in the build list, no such index, bad content), while the old scene stays.
    void AddFailedLoadListener(std::function<void(const std::string&)> listener);

private:
    struct Request {
        std::string name;
        std::shared_ptr<AsyncOperation> operation;
    };
    void Load(const std::string& name, int buildIndex, const std::string& label,
              const nlohmann::json& scene);

    Engine& engine_;
    Content content_;
    std::optional<Request> pending_;
    void ReportFailedLoad(const std::string& error);

    std::vector<std::function<void(Scene&)>> loadedListeners_;
    std::vector<std::function<void(const std::string&)>> failedListeners_;
};

}  // namespace engine
