/*
 * Switches the listed flight controls off at level start and on again at the first play event. The
 * _holding flag ties the two together: only a component that really held the aircraft hands them
 * back, and it does so once.
 */
#include "game/level/HoldUntilPlay.h"

#include "game/aircraft/AirplaneUserControl.h"
#include "game/core/GameType.h"
#include "game/core/UIEventsPublisher.h"
#include "game/level/StartLevelController.h"

#include "engine/core/World.h"

namespace Skylark {

void HoldUntilPlay::Start() {
    // A level that plays on start may have begun before this component started.
    auto* starter = engine::FindObjectOfType<StartLevelController>();
    if (starter && starter->levelStarted()) return;
    _holding = true;
    SetControlsEnabled(false);
    UIEventsPublisher::OnPlayEvent.Subscribe({this, &HoldUntilPlay::Release});
}

void HoldUntilPlay::OnDisable() {
    // Also covers a component disabled before Play was pressed, which would otherwise leave a
    // handler bound to it.
    UIEventsPublisher::OnPlayEvent.Unsubscribe({this, &HoldUntilPlay::Release});
}

void HoldUntilPlay::Release() {
    // Release can also be called directly, so a call without a hold must not switch controls on.
    if (!_holding) return;
    _holding = false;
    UIEventsPublisher::OnPlayEvent.Unsubscribe({this, &HoldUntilPlay::Release});
    SetControlsEnabled(true);
}

void HoldUntilPlay::SetControlsEnabled(bool enabled) {
    for (const auto& controls : aircraft)
        if (controls) controls->SetEnabled(enabled);
}

void HoldUntilPlay::Reflect(engine::TypeBuilder<HoldUntilPlay>& type) {
    type.Field("aircraft", &HoldUntilPlay::aircraft)
        .PrivateField("_holding", &HoldUntilPlay::_holding)
        .Method("Release", &HoldUntilPlay::Release);
}

namespace {
const GameType<HoldUntilPlay> registration("HoldUntilPlay");
}  // namespace

}  // namespace Skylark
