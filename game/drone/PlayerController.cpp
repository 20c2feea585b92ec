/*
 * Keeps a cached rigid body under a speed cap. Awake looks the body up once, and each Update then
 * adds the desktop push before it limits the velocity; without a body the whole update is skipped.
 */
#include "game/drone/PlayerController.h"

#include "game/core/GameType.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

void PlayerController::Awake() {
    Body = GetComponent<engine::Rigidbody>();
}

void PlayerController::Update() {
    engine::Rigidbody* body = Body.get();
    if (!body) return;
    // Forward by its name, so that W, the up arrow and a rebinding all reach it.
    if (!engine::Application::isMobilePlatform() && engine::Input::GetAxisRaw("Vertical") > 0)
        body->AddForce({0, 0, DragForce});
    // Runs with no key held too, so speed gained in any other way is also cut. With a cap of 4, a
    // velocity of (0, 3, 4), length 5, becomes (0, 2.4, 3.2).
    body->SetVelocity(engine::ClampMagnitude(body->velocity(), MaxSpeed));
}

void PlayerController::Reflect(engine::TypeBuilder<PlayerController>& type) {
    type.PrivateField("Body", &PlayerController::Body)
        .Field("MaxSpeed", &PlayerController::MaxSpeed)
        .Field("DragForce", &PlayerController::DragForce);
}

namespace {
const Skylark::GameType<PlayerController> registration("PlayerController");
}  // namespace
