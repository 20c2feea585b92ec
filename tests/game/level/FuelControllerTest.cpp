// The fuel model through the frame loop: burning from take-off, the low-fuel latch, both
// failure causes, pickups and both revive paths.

#include "tests/support/GameTest.h"

#include "game/core/MainManager.h"
#include "game/level/FuelController.h"
#include "game/level/PickupSphere.h"
#include "game/level/RevivePermissionProvider.h"
#include "game/level/TakeOffPublisher.h"

#include "engine/physics/SphereCollider.h"

#include <gmock/gmock.h>

using namespace Skylark;
using engine::GameObject;

namespace {

// Counts the fuel model's announcements, as a fuel gauge and the failure controller would.
class FuelListener : public engine::Behaviour {
public:
    int low = 0;
    int empty = 0;
    // The hub's game-over type as it stood during each announcement: 0 for an empty tank, 1 for
    // lost lives. Reading it inside the handler proves the cause is set before the event goes out.
    std::vector<int> emptyCauses;
    // Subscribing follows the enabled state, so a test can leave the fuel model without listeners
    // by switching this component off.
    void OnEnable() override {
        FuelController::OnFuelLowEvent.Subscribe({this, &FuelListener::Low});
        FuelController::OnFuelEmptyEvent.Subscribe({this, &FuelListener::Empty});
    }
    // The events belong to the class and not to one fuel model, so a subscription left behind
    // would outlast this listener and still point at it.
    void OnDisable() override {
        FuelController::OnFuelLowEvent.Unsubscribe({this, &FuelListener::Low});
        FuelController::OnFuelEmptyEvent.Unsubscribe({this, &FuelListener::Empty});
    }
    void Low() { ++low; }
    void Empty() {
        ++empty;
        emptyCauses.push_back(MainManager::Instance()->iGameOverType);
    }
};

// Puts the fuel model and its listener on one object and a take-off publisher on the aircraft, so
// stepping the clock past one second starts the burn. Tests shorten long flights by writing the
// fuel amount directly.
class FuelControllerTest : public testing_support::GameTest {
protected:
    FuelControllerTest() {
        hub = MainManager::Instance();
        GameObject* level = Create("LevelScripts");
        fuel = level->AddComponent<FuelController>();
        listener = level->AddComponent<FuelListener>();
        aircraft = Create("Aircraft");
        aircraft->AddComponent<TakeOffPublisher>();  // announces take-off 1 s after it starts
        aircraft->AddComponent<engine::SphereCollider>();
        revive = Create("Fail Menu")->AddComponent<RevivePermissionProvider>();
        revive->bypassAdsProvider = true;
    }

    // The tests use types 0, 1 and 2, and each adds the same quarter tank.
    GameObject* AddPickup(int type) {
        GameObject* pickup = Create("Pickup");
        pickup->AddComponent<PickupSphere>()->pickup_type = type;
        return pickup;
    }
    // Calls the pickup's trigger handler with the aircraft's collider, so nothing has to fly into
    // it.
    void Collect(GameObject* pickup) {
        pickup->GetComponent<PickupSphere>()->OnTriggerEnter(*aircraft->GetComponent<engine::Collider>());
    }
    // Only overwrites the stored amount; the low and empty announcements follow when the next
    // frame burns fuel.
    void SetFuel(float amount) { SetField(*fuel, "fuelAmount", amount); }
    bool Burning() { return GetField(*fuel, "_isConsuming").get<bool>(); }

    MainManager* hub;
    FuelController* fuel;
    FuelListener* listener;
    GameObject* aircraft;
    RevivePermissionProvider* revive;
};

TEST_F(FuelControllerTest, BurnsFromTakeOffLowAtSeventyFiveSecondsEmptyAtHundred) {
    StepUntilGameTime(1.0);
    EXPECT_FLOAT_EQ(fuel->fuelAmount(), 1.0f);
    // The added 1.0 is the wait for take-off. A full tank lasts 100 s, or 0.01 a second, so the
    // 0.25 threshold is crossed after 75 s.
    StepUntilGameTime(1.0 + 74.9);
    EXPECT_EQ(listener->low, 0);
    StepUntilGameTime(1.0 + 75.1);
    EXPECT_EQ(listener->low, 1);
    StepUntilGameTime(1.0 + 99.9);
    EXPECT_EQ(listener->empty, 0);
    StepUntilGameTime(1.0 + 100.1);
    EXPECT_EQ(listener->low, 1);
    EXPECT_THAT(listener->emptyCauses, testing::ElementsAre(0));
    EXPECT_FALSE(Burning());
    // Burning has stopped, so no second empty announcement may come.
    StepSeconds(5);
    EXPECT_EQ(listener->empty, 1);
}

TEST_F(FuelControllerTest, NothingFailsWhileNobodyListensAndBurningGoesOn) {
    listener->SetEnabled(false);
    // 101 s of burning takes the tank to about -0.01. With nobody subscribed, reaching zero
    // neither stops the burn nor clamps the amount.
    StepUntilGameTime(102);
    EXPECT_LT(fuel->fuelAmount(), 0.0f);
    EXPECT_TRUE(Burning());
}

struct PickupCase {
    float before;
    float after;
    const char* logged;
};

TEST_F(FuelControllerTest, APickupTopsUpToAtMostAFullTank) {
    // The first case would reach 1.05 and is held at 1; the other two get the full 0.25.
    const PickupCase cases[] = {{0.8f, 1.0f, "fuelAmount: 1"},
                                {0.1f, 0.35f, "fuelAmount: 0.35"},
                                {0.5f, 0.75f, "fuelAmount: 0.75"}};
    for (const PickupCase& c : cases) {
        SetFuel(c.before);
        Collect(AddPickup(2));
        EXPECT_FLOAT_EQ(fuel->fuelAmount(), c.after);
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
}

TEST_F(FuelControllerTest, APickupBeforeTakeOffStillAddsFuel) {
    // No frame has run since the fixture was built, so take-off has not happened yet.
    SetFuel(0.5f);
    Collect(AddPickup(0));
    EXPECT_FLOAT_EQ(fuel->fuelAmount(), 0.75f);
    EXPECT_FALSE(Burning());
}

TEST_F(FuelControllerTest, APickupReArmsTheLowFuelAnnouncement) {
    StepUntilGameTime(1.1);
    SetFuel(0.2f);
    Step(1);
    EXPECT_EQ(listener->low, 1);
    SetFuel(0.1f);
    Collect(AddPickup(1));  // 0.35: at or above the threshold again
    // From 0.35 the burn needs 10 s to come down to 0.25 again, so 10.5 s is just enough for the
    // second announcement.
    StepUntilGameTime(engine().clock().time() + 10.5);
    EXPECT_EQ(listener->low, 2);
}

TEST_F(FuelControllerTest, TheTutorialHoldsBurningAndAPendingLivesFailure) {
    StepUntilGameTime(1.1);
    // While this flag is up the fuel stands still and the game-over flag waits untouched. One
    // frame after it drops, the failure is announced with cause 1 and the flag is taken down.
    hub->bInfo = true;
    hub->bGameOver = true;
    float held = fuel->fuelAmount();
    StepSeconds(5);
    EXPECT_FLOAT_EQ(fuel->fuelAmount(), held);
    EXPECT_EQ(listener->empty, 0);
    EXPECT_TRUE(hub->bGameOver);
    hub->bInfo = false;
    Step(1);
    EXPECT_THAT(listener->emptyCauses, testing::ElementsAre(1));
    EXPECT_FALSE(hub->bGameOver);
    EXPECT_TRUE(Burning());  // losing the last life does not stop the burn
}

TEST_F(FuelControllerTest, AReviveAfterRunningDryRefuelsAndBurnsWithoutANewTakeOff) {
    StepUntilGameTime(1.1);
    SetFuel(0.0001f);  // empty within the next frame
    Step(1);
    ASSERT_FALSE(Burning());
    revive->RequestRevive();
    Step(1);  // granted at the end of this frame
    // Still exactly half a tank, as the grant comes after this frame's burn; the ten frames below
    // show the burn running again.
    EXPECT_FLOAT_EQ(fuel->fuelAmount(), 0.5f);
    EXPECT_TRUE(Burning());
    Step(10);
    EXPECT_LT(fuel->fuelAmount(), 0.5f);
}

TEST_F(FuelControllerTest, AReviveAfterTheLivesRanOutFillsTheTankAndGivesALife) {
    StepUntilGameTime(1.1);
    // A partly used tank, so that the fill to 1.0 shows. After lost lives the revive gives a full
    // tank, not the half given after running dry.
    SetFuel(0.2f);
    hub->bGameOver = true;
    Step(1);
    ASSERT_EQ(hub->iGameOverType, 1);
    hub->bGrantRevive = true;  // a paid revive, as the hub hands it over
    Step(1);
    EXPECT_FLOAT_EQ(fuel->fuelAmount(), 1.0f);
    EXPECT_TRUE(hub->bGiveLife);
    EXPECT_FALSE(hub->bGrantRevive);
}

TEST_F(FuelControllerTest, AReviveToExactlyTheThresholdKeepsTheLatch) {
    // Equal to the low-fuel threshold. Unlike the pickup that lifts the tank to 0.35, a revive to
    // this amount does not re-arm the announcement.
    fuel->reviveFuelAmount = 0.25f;
    StepUntilGameTime(1.1);
    SetFuel(0.0001f);
    Step(2);
    ASSERT_EQ(listener->low, 1);
    ASSERT_FALSE(Burning());
    revive->RequestRevive();
    // Burns about 0.03, leaving the tank near 0.22: below the threshold once more, yet the count
    // stays at one.
    StepSeconds(3);
    EXPECT_LT(fuel->fuelAmount(), 0.25f);
    EXPECT_EQ(listener->low, 1);
}

TEST_F(FuelControllerTest, AFreeReviveReopensTheLevel) {
    // Set by hand, without any fuel failure, so only the revive can clear it.
    hub->bFailed = true;
    revive->RequestRevive();
    Step(1);
    EXPECT_FALSE(hub->bFailed);
}

TEST_F(FuelControllerTest, DisabledFuelModelIgnoresPickupsAndTakeOff) {
    fuel->SetEnabled(false);
    SetFuel(0.5f);
    Collect(AddPickup(0));
    // Well past the take-off at one second, which would have started the burn in an enabled model.
    StepUntilGameTime(3);
    EXPECT_FLOAT_EQ(fuel->fuelAmount(), 0.5f);
    EXPECT_FALSE(Burning());
}

TEST_F(FuelControllerTest, ATimeScaleOfZeroStopsTheBurn) {
    StepUntilGameTime(1.1);
    engine::Time::SetTimeScale(0);
    float held = fuel->fuelAmount();
    // At normal speed these ten seconds would burn a tenth of the tank.
    StepSeconds(10);
    EXPECT_FLOAT_EQ(fuel->fuelAmount(), held);
}

}  // namespace
