#pragma once
// A loaded scene: its name and build index, its settings, and the objects that belong to it.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

class Scene {
public:
    Scene(World& world, std::string name, int buildIndex)
        : world_(&world), name_(std::move(name)), buildIndex_(buildIndex) {}

    const std::string& name() const { return name_; }
    // -1 for a scene that is not in the build list (a scene file given on the command line).
    int buildIndex() const { return buildIndex_; }
    const std::string& path() const { return path_; }
    // The scene file's "settings" object, for the modules that read it (physics, renderer).
    const nlohmann::json& settings() const { return settings_; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class SceneManager;
    friend class World;
    World* world_;
    std::string name_;
    int buildIndex_;
    std::string path_;
    nlohmann::json settings_ = nlohmann::json::object();
};

}  // namespace engine
