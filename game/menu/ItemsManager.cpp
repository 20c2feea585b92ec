/*
 * Cycles a model's colour variants and finds the renderer and the collider that stand for the
 * whole model. Both look-ups try the direct children in order before the model itself.
 * SetNewMaterial paints through the same renderer look-up that the turntable uses for centring.
 */
#include "game/menu/ItemsManager.h"

#include "game/core/GameType.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

void ItemsManager::SetNewMaterial(bool up) {
    auto count = static_cast<int32_t>(Materials.size());
    if (count == 0) return;
    if (up) {
        // With 3 variants the index runs 0, 1, 2, 0. From -1 the first step gives 0.
        materialSelected = (materialSelected + 1) % count;
    } else {
        // From the first variant, or from none yet, the step down lands on the last one.
        if (materialSelected <= 0) materialSelected = count;
        // With 3 variants and the first one shown, the index was raised to 3 above, so this gives
        // 2.
        materialSelected = (materialSelected - 1) % count;
    }
    // The index has already moved here, so it advances even when there is no renderer to paint.
    engine::MeshRenderer* renderer = ItemMesh();
    if (!renderer) {
        engine::Log::Info("No Renderer Found");
        return;
    }
    renderer->SetMaterial(Materials[static_cast<size_t>(materialSelected)]);
}

engine::MeshRenderer* ItemsManager::ItemMesh() const {
    return RendererOf(gameObject());
}

engine::MeshRenderer* ItemsManager::RendererOf(const engine::GameObject& model) {
    // Stops at direct children: a renderer nested deeper is not found.
    for (engine::Transform* child : model.transform().children())
        if (auto* renderer = child->gameObject().GetComponent<engine::MeshRenderer>())
            return renderer;
    return model.GetComponent<engine::MeshRenderer>();
}

engine::Vector3 ItemsManager::BoundingBox() const {
    for (engine::Transform* child : transform().children())
        if (auto* collider = child->gameObject().GetComponent<engine::Collider>())
            return collider->bounds().size();
    if (auto* own = GetComponent<engine::Collider>()) return own->bounds().size();
    return engine::Vec3::zero;
}

void ItemsManager::DestroyItem() {
    // Destroys the whole object, not just this component.
    engine::Destroy(&gameObject());
}

void ItemsManager::Reflect(engine::TypeBuilder<ItemsManager>& type) {
    type.Field("Materials", &ItemsManager::Materials)
        .Field("Locked", &ItemsManager::Locked)
        .Field("AvailableAtLvl", &ItemsManager::AvailableAtLvl)
        .Field("value", &ItemsManager::value)
        .Field("CustomAnimation", &ItemsManager::CustomAnimation)
        .PrivateField("materialSelected", &ItemsManager::materialSelected)
        .Method("SetNewMaterial", &ItemsManager::SetNewMaterial)
        .Method("DestroyItem", &ItemsManager::DestroyItem);
}

namespace {
const Skylark::GameType<ItemsManager> registration("ItemsManager");
}  // namespace
