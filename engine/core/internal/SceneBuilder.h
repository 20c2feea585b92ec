#pragma once
// Builds scene objects from their JSON description (scene files, prefabs, clones) and writes
// objects back to JSON for cloning. The format is described in docs/scene-format.md.
//
// Building runs in two passes: every object and component is made first, then every field is
// set, so that references may point forward. No hook runs until the caller finishes the build.

#include "engine/core/Content.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/internal/ObjectBudget.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Component;
class Scene;
class TypeRegistry;
class World;
struct FieldInfo;

class SceneBuilder {
public:
    SceneBuilder(World& world, const TypeRegistry& types, const Content& content, Scene& scene);
    ~SceneBuilder();

    // The objects of a scene file ("objects" list). Throws ContentError; the objects built so
    // far are then removed again without any hook having run.
    void BuildScene(const Json& scene, const std::string& file);
    // One object entry (a clone or a prefab instance) under `parent`. References that are not
    // in the entry may name live objects directly.
    GameObject* BuildEntry(const Json& entry, const std::string& file, GameObject* parent);

    // Every object built, parents before children, ready for World::FinishBuild.
    const std::vector<GameObject*>& built() const { return built_; }
    // Removes what was built after an error.
    void Abandon();

private:
    struct Scope;
    struct Assignment;

    GameObject* BuildObject(const Json& entry, Scope& scope, GameObject* parent);
    GameObject* BuildPrefabInstance(const Json& entry, Scope& scope, GameObject* parent);
    void ApplyObjectProperties(GameObject& object, const Json& entry, Scope& scope);
    void AddComponents(GameObject& object, const Json& list, Scope& scope);
    void QueueFields(Component& component, const Json& fields, Scope& scope, bool isOverride);
    void ApplyOverrides(GameObject& root, const Json& overrides, Scope& scope);
    void ApplyAssignments();
    // A prefab file's JSON, read once per build.
    const Json& Prefab(const std::string& path);
    // Counts what entries would build before they are built (prefabs read through Prefab).
    ObjectBudget Budget();
    std::string Label(const GameObject& object, const Scope& scope) const;

    World& world_;
    const TypeRegistry& types_;
    const Content& content_;
    Scene& scene_;
    std::vector<GameObject*> built_;
    std::vector<std::unique_ptr<Scope>> scopes_;
    std::vector<Assignment> assignments_;
    std::vector<std::string> labels_;  // how the assignments' components are named in errors
    std::vector<std::string> prefabStack_;
    std::map<std::string, Json> prefabCache_;
};

// Writes an object and everything below it as one entry, with references inside the subtree as
// local ids and references outside it as live handles; what Instantiate builds its clone from.
Json WriteSubtree(const GameObject& top);
// The component's registered fields as one JSON object (references by object name).
Json DumpFields(const Component& component);

}  // namespace engine
