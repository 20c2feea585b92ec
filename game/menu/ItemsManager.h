#pragma once
// One vehicle model of the menu's carousel: its colour variants, the in-memory coin lock and
// price, the level from which it is free, its own animation, and the small look-ups the
// selector and the garage display make on it (its renderer, its size).

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class MeshRenderer;
}  // namespace engine

class ItemsManager : public engine::Behaviour {
public:
    // Colour variants, cycled by SetNewMaterial.
    std::vector<engine::Material> Materials;
    // The coin lock of the item data; the diamond unlocks are the selector's own.
    bool Locked = false;
    // The level from which the model is free; the selector relocks models above the player's.
    int32_t AvailableAtLvl = 0;
    // Price in coins.
    int32_t value = 0;
    // Played instead of the selector's default animation when not empty.
    std::string CustomAnimation;

    // The next (`up`) or the previous colour variant; nothing without variants. Going down
    // before any variant was chosen takes the last one.
    void SetNewMaterial(bool up);
    // The renderer of the first direct child that has one, else the model's own, else null.
    engine::MeshRenderer* ItemMesh() const;
    // The size of the collider of the first direct child that has one, else of the model's
    // own, else zero.
    engine::Vector3 BoundingBox() const;
    // Removes the model at the end of the frame.
    void DestroyItem();

    // ItemMesh for any model, with or without item data.
    static engine::MeshRenderer* RendererOf(const engine::GameObject& model);

    static void Reflect(engine::TypeBuilder<ItemsManager>& type);

private:
    // -1: no variant chosen yet.
    int32_t materialSelected = -1;
};
