#pragma once
// Cloning: a copy of an object and everything below it, with references inside the copy
// pointing at the copy's own objects and references outside it left as they are.

#include "engine/core/Math.h"

#include <string>

namespace engine {

class GameObject;
class Transform;

// A root copy keeps the original's world pose; a copy under a parent keeps its local pose.
// The copy awakes at once. Null (with an error line) when the copy cannot be built.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
// An instance of a prefab file of the content folder, as "prefabs/Pickup.json".
GameObject* InstantiatePrefab(const std::string& prefabPath, Transform* parent = nullptr);

}  // namespace engine
