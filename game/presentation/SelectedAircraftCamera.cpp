/*
 * Keeps the follow camera supplied with a target by checking it every frame. Awake looks up the
 * CameraFollow on the same object once, and without one Update does nothing.
 */
#include "game/presentation/SelectedAircraftCamera.h"

#include "game/core/GameType.h"
#include "game/core/Tags.h"
#include "game/presentation/CameraFollow.h"

#include "engine/core/GameObject.h"

namespace Skylark {

void SelectedAircraftCamera::Awake() {
    _follow = GetComponent<CameraFollow>();
}

void SelectedAircraftCamera::Update() {
    if (!_follow) return;
    if (_follow->target && _follow->target->activeInHierarchy()) return;
    auto players = engine::GameObject::FindGameObjectsWithTag(Tags::Player);
    // With no tagged object found the old target stays, and the search is repeated next frame.
    // With several, the first in the list wins.
    if (!players.empty()) _follow->target = players.front();
}

void SelectedAircraftCamera::Reflect(engine::TypeBuilder<SelectedAircraftCamera>& type) {
    type.PrivateField("_follow", &SelectedAircraftCamera::_follow);
}

namespace {
const GameType<SelectedAircraftCamera> registration("SelectedAircraftCamera");
}  // namespace

}  // namespace Skylark
