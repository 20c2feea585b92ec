/*
 * Holds the fuel level as a fraction from full at 1 downwards, and reports both ways a level can
 * fail. Take-off starts the burning, pickups add fuel, and each Update burns, then checks for an
 * empty tank, then for lost lives. Both failures go out through OnFuelEmptyEvent, with the cause
 * left in MainManager's iGameOverType, which HandleRevive reads later to decide what to give back.
 */
#include "game/level/FuelController.h"

#include "game/core/GameType.h"
#include "game/core/MainManager.h"
#include "game/level/PickupSphere.h"
#include "game/level/RevivePermissionProvider.h"
#include "game/level/TakeOffPublisher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Skylark {

namespace {
// The tank empties at consumptionRate hundredths per second.
constexpr float kBurnPerSecond = 0.01f;
}  // namespace

void FuelController::OnEnable() {
    PickupSphere::OnCollectEvent.Subscribe({this, &FuelController::HandlePickupCollected});
    TakeOffPublisher::OnTakeOffEvent.Subscribe({this, &FuelController::HandleTakeOff});
    RevivePermissionProvider::OnReviveGranted.Subscribe({this, &FuelController::HandleRevive});
}

void FuelController::Start() { fuelAmount_ = 1; }

void FuelController::Update() {
    // The tutorial popup holds the whole step: no burning and no failure handling.
    if (MainManager::Instance()->bInfo) return;
    Burn();
    CheckFuelFailure();
    CheckLivesFailure();
}

void FuelController::OnDisable() {
    PickupSphere::OnCollectEvent.Unsubscribe({this, &FuelController::HandlePickupCollected});
    TakeOffPublisher::OnTakeOffEvent.Unsubscribe({this, &FuelController::HandleTakeOff});
    RevivePermissionProvider::OnReviveGranted.Unsubscribe({this, &FuelController::HandleRevive});
}

void FuelController::HandleTakeOff() { _isConsuming = true; }

void FuelController::HandlePickupCollected() {
    fuelAmount_ += pickupFuelAmount;
    // Rearms the low-fuel warning once the level is back at the threshold, so the next drop below
    // it is announced again.
    if (fuelAmount_ >= LOW_FUEL_PERCENT) _lowFuelRegistered = false;
    if (fuelAmount_ > 1) fuelAmount_ = 1;
    engine::Log::Info("fuelAmount: " + engine::NumberText(fuelAmount_));
}

// Depends on iGameOverType still holding the cause of the last failure. After 0 the tank gets
// reviveFuelAmount; after 1 it is filled and a life is requested through bGiveLife.
void FuelController::HandleRevive() {
    _isConsuming = true;
    MainManager* hub = MainManager::Instance();
    if (hub->iGameOverType == 0) {
        fuelAmount_ = reviveFuelAmount;
        if (fuelAmount_ > LOW_FUEL_PERCENT) _lowFuelRegistered = false;
    } else if (hub->iGameOverType == 1) {
        fuelAmount_ = 1;
        _lowFuelRegistered = false;
        hub->bGiveLife = true;
    }
    gameObject().SetActive(true);
}

void FuelController::Burn() {
    if (!_isConsuming) return;
    // At a consumptionRate of 5, a frame of 0.02 s burns 5 * 0.02 * 0.01 = 0.001, so a full tank
    // lasts 20 seconds.
    fuelAmount_ -= consumptionRate * engine::Time::deltaTime() * kBurnPerSecond;
    if (!_lowFuelRegistered && fuelAmount_ < LOW_FUEL_PERCENT) {
        // Latched so that the event is raised once per drop below the threshold and not on every
        // frame spent there.
        _lowFuelRegistered = true;
        OnFuelLowEvent.Raise();
    }
}

void FuelController::CheckFuelFailure() {
    // Without a listener nothing fails and the tank keeps burning.
    if (fuelAmount_ > 0 || !_isConsuming || !OnFuelEmptyEvent.HasSubscribers()) return;
    // Stopping consumption makes this failure fire once; a take-off or a revive starts it again.
    // The cause is written before the event so that subscribers can read it.
    _isConsuming = false;
    MainManager::Instance()->iGameOverType = 0;
    OnFuelEmptyEvent.Raise();
}

void FuelController::CheckLivesFailure() {
    MainManager* hub = MainManager::Instance();
    if (!hub->bGameOver) return;
    if (OnFuelEmptyEvent.HasSubscribers()) {
        hub->iGameOverType = 1;
        OnFuelEmptyEvent.Raise();
    }
    // Cleared even when nobody subscribes, so each game-over request is handled in a single step
    // and is not kept for a later listener.
    hub->bGameOver = false;
}

void FuelController::Reflect(engine::TypeBuilder<FuelController>& type) {
    type.Field("consumptionRate", &FuelController::consumptionRate)
        .Field("pickupFuelAmount", &FuelController::pickupFuelAmount)
        .Field("reviveFuelAmount", &FuelController::reviveFuelAmount)
        .PrivateField("fuelAmount", &FuelController::fuelAmount_)
        .PrivateField("_isConsuming", &FuelController::_isConsuming)
        .PrivateField("_lowFuelRegistered", &FuelController::_lowFuelRegistered);
}

namespace {
const GameType<FuelController> registration("FuelController");
}  // namespace

}  // namespace Skylark
