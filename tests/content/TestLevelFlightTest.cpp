// The test level flown headless: full throttle takes the aircraft off its platform, and a
// little nose-up input makes it climb.

#include "app/BuildPaths.h"
#include "tests/support/GameTest.h"

#include "game/aircraft/AeroplaneController.h"
#include "game/level/TakeOffPublisher.h"

#include "engine/input/InputSystem.h"

using namespace Skylark;

namespace {

class TestLevelFlightTest : public testing_support::GameTest {
protected:
    TestLevelFlightTest() : GameTest({}, app::build::ContentDir()) {
        engine().scenes().LoadNow("TestLevel");
        plane = engine::GameObject::Find("Aircraft")->GetComponent<AeroplaneController>();
    }
    AeroplaneController* plane;
};

TEST_F(TestLevelFlightTest, TakesOffAndClimbs) {
    StepSeconds(2);
    float onPlatform = plane->Altitude();
    EXPECT_NEAR(onPlatform, 5.0f, 0.2f);
    StepSeconds(4);
    EXPECT_GT(plane->ForwardSpeed(), 30.0f);
    engine::InputSystem::SetVirtualAxis("Pitch", -0.1f);  // a little nose up
    StepSeconds(6);
    EXPECT_GT(plane->Altitude(), onPlatform + 20.0f);
    EXPECT_LT(plane->PitchAngle(), 0.0f);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
