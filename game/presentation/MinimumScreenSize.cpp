/*
 * Every frame, compares the object's height with the screen height at its distance from the main
 * camera and scales it up when its share is too small.
 */
#include "game/presentation/MinimumScreenSize.h"

#include "game/core/GameType.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace Skylark {

void MinimumScreenSize::Awake() {
    // Kept so that each frame scales from the original; scaling the current value would compound.
    ownScale_ = transform().localScale();
}

void MinimumScreenSize::LateUpdate() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera || size <= 0) return;
    float distance = glm::length(transform().position() - camera->transform().position());
    // The height in metres that fills the screen at that distance.
    float screenHeight = 2 * distance * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    float parentScale = 1;
    if (const engine::Transform* parent = transform().parent())
        parentScale = parent->lossyScale().y;
    float shown = size * ownScale_.y * parentScale;
    // With size 2, unit scales, a 60 degree view and 100 m distance, the screen is about 115.5 m
    // high, so the share is 3.46 m and the factor 1.73.
    float factor = std::max(1.0f, minimumScreenShare * screenHeight / std::max(shown, 1e-4f));
    transform().SetLocalScale(ownScale_ * factor);
}

void MinimumScreenSize::Reflect(engine::TypeBuilder<MinimumScreenSize>& type) {
    type.Field("size", &MinimumScreenSize::size)
        .Field("minimumScreenShare", &MinimumScreenSize::minimumScreenShare);
}

namespace {
const GameType<MinimumScreenSize> registration("MinimumScreenSize");
}  // namespace

}  // namespace Skylark
