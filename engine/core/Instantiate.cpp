/*
 * Makes new objects from Json entries. Cloning writes the original's subtree to an entry and
 * builds from that, while a prefab starts from an entry that only names its path. Both end in
 * Build, which passes the built objects to the world with FinishBuild, or abandons them on a
 * content error and returns null.
 */
#include "engine/core/Instantiate.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/internal/SceneBuilder.h"

namespace engine {

namespace {
GameObject* Build(const Json& entry, const std::string& label, Transform* parent) {
    Engine& engine = Engine::Current();
    GameObject* parentObject = parent ? &parent->gameObject() : nullptr;
    // A parent's scene takes precedence; the active scene serves only copies without a parent.
    Scene& scene = parentObject ? parentObject->scene() : engine.world().activeScene();
    SceneBuilder builder(engine.world(), engine.types(), engine.scenes().content(), scene);
    try {
        GameObject* top = builder.BuildEntry(entry, label, parentObject);
        engine.world().FinishBuild(builder.built());
        return top;
    } catch (const ContentError& e) {
        builder.Abandon();
        Log::Error(std::string("Instantiate failed: ") + e.what());
        return nullptr;
    }
}

Json CloneEntry(const GameObject& original, Transform* parent) {
    Json entry = WriteSubtree(original);
    entry["name"] = original.name() + "(Clone)";
    // A root's local pose is its world pose, so world values replace the written ones: a child at
    // x 1 under a plain parent at x 5 becomes a root at x 6.
    if (!parent) {
        const Transform& t = original.transform();
        Vector3 p = t.position(), s = t.lossyScale();
        Quaternion r = t.rotation();
        entry["position"] = {p.x, p.y, p.z};
        entry["rotation"] = {r.x, r.y, r.z, r.w};
        entry["scale"] = {s.x, s.y, s.z};
    }
    return entry;
}
}  // namespace

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return Build(CloneEntry(original, parent), "clone of \"" + original.name() + "\"", parent);
}

GameObject* Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
    Json entry = CloneEntry(original, parent);
    GameObject* copy = Build(entry, "clone of \"" + original.name() + "\"", parent);
    // Runs after FinishBuild, and leaves the scale from the entry as it is.
    if (copy) copy->transform().SetPositionAndRotation(position, rotation);
    return copy;
}

GameObject* InstantiatePrefab(const std::string& prefabPath, Transform* parent) {
    return Build(Json{{"prefab", prefabPath}}, prefabPath, parent);
}

}  // namespace engine
