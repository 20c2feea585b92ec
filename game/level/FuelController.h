#pragma once
// The level's fuel tank: full at the start, burning from take-off on, topped up by every
// pickup and refilled by a revive. Its empty-fuel channel is also the level's one failure
// channel: running dry and losing the last life both arrive there, told apart by the hub's
// iGameOverType (0 fuel, 1 lives).

#include "game/core/EventChannel.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Skylark {

class FuelController : public engine::Behaviour {
public:
    static constexpr float LOW_FUEL_PERCENT = 0.25f;

    float consumptionRate = 1;
    float pickupFuelAmount = 0.25f;
    float reviveFuelAmount = 0.5f;

    static inline EventChannel<FuelController> OnFuelLowEvent{"FuelController.OnFuelLowEvent"};
    static inline EventChannel<FuelController> OnFuelEmptyEvent{"FuelController.OnFuelEmptyEvent"};

    // 1 is a full tank; it may dip a little below 0 before the empty check catches it.
    float fuelAmount() const { return fuelAmount_; }

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<FuelController>& type);

private:
    void HandleTakeOff();
    void HandlePickupCollected();
    void HandleRevive();
    void Burn();
    void CheckFuelFailure();
    void CheckLivesFailure();

    float fuelAmount_ = 1;
    bool _isConsuming = false;
    bool _lowFuelRegistered = false;
};

}  // namespace Skylark
