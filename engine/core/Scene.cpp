/*
 * Collects a scene's root objects by filtering the world's whole object list, leaving out those
 * already asked to be destroyed.
 */
#include "engine/core/Scene.h"

#include "engine/core/World.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : world_->objects())
        if (&object->scene() == this && !object->parent() && !object->IsDestroyRequested())
            roots.push_back(object.get());
    return roots;
}

}  // namespace engine
