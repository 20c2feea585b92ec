/*
 * Turns a steady look into a scene load: each frame a ray from the head decides whether the fill
 * grows or drops to zero, and both rings then show it. A full ring starts the LoadLevel routine,
 * which sets _loading before it waits; nothing clears that flag, so looking away afterwards does
 * not stop the load.
 */
#include "game/menu/VRSelectScript.h"

#include "game/core/GameType.h"
#include "game/core/Tags.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

void VRSelectScript::Update() {
    if (!GazesAtTarget()) {
        buttonFill = 0;
    } else if (buttonFill < 1) {
        buttonFill += engine::Time::deltaTime() * kFillPerSecond;
        // At 0.5 a second the fill reaches 1 after two seconds; the next frame takes the last
        // branch and starts again from 0.
        if (buttonFill >= 1 && !_loading) StartRoutine(LoadLevel(kSceneToLoad));
    } else {
        buttonFill = 0;
    }
    ShowFill();
}

engine::Routine VRSelectScript::LoadLevel(std::string levelName) {
    _loading = true;
    co_await engine::WaitForSeconds(kLoadDelaySeconds);
    engine::SceneManager::LoadScene(levelName);
}

bool VRSelectScript::GazesAtTarget() {
    engine::Transform& head = transform();
    if (!engine::Physics::Raycast(head.position(), head.forward(), hit, kGazeReach)) return false;
    engine::GameObject* target = hit.gameObject();
    return target && target->CompareTag(Tags::Respawn);
}

void VRSelectScript::ShowFill() {
    for (engine::Image* ring : {circleLoad_left.get(), circleLoad_right.get()})
        if (ring) ring->SetFillAmount(buttonFill);
}

void VRSelectScript::Reflect(engine::TypeBuilder<VRSelectScript>& type) {
    type.Field("circleLoad_left", &VRSelectScript::circleLoad_left)
        .Field("circleLoad_right", &VRSelectScript::circleLoad_right)
        .PrivateField("buttonFill", &VRSelectScript::buttonFill);
}

namespace {
const Skylark::GameType<VRSelectScript> registration("VRSelectScript");
}  // namespace
