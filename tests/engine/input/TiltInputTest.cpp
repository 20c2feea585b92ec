// The tilt-to-axis component: angle to axis value, centre offset, owning its axis name.

#include "engine/input/InputTypes.h"
#include "engine/input/TiltInput.h"
#include "tests/engine/input/InputFixture.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace engine;
using testing::FloatNear;

namespace {

// Feeds made-up gravity readings to a TiltInput component and reads the axis it publishes through
// VirtualInput. The constructor registers the input types, which the test that loads a scene from
// JSON relies on to create the component by its type name. The other tests get theirs from
// MakeTilt, set an acceleration, step the engine and compare the axis value.
class TiltTest : public testing_support::InputTest {
  protected:
    TiltTest() { RegisterInputTypes(engine->types()); }

    // fullTiltAngle is left at its default, which the angle cases below take to be 25 degrees.
    TiltInput* MakeTilt(TiltInput::AxisOption option = TiltInput::AxisOption::ForwardAxis) {
        auto* tilt = Create("Tilt")->AddComponent<TiltInput>();
        tilt->axisName = "Roll";
        tilt->tiltAroundAxis = option;
        // Re-register under the chosen name, as a scene would have it from the start.
        tilt->SetEnabled(false);
        tilt->SetEnabled(true);
        return tilt;
    }
    // Gravity seen by a device turned `degrees` about its forward axis from upright.
    static Vector3 TurnedBy(float degrees) {
        // Upright gives (0, -1, 0) and a quarter turn gives (1, 0, 0), so the angle can be
        // recovered from x against -y.
        float r = glm::radians(degrees);
        return {std::sin(r), -std::cos(r), 0};
    }
};

struct TiltCase {
    float degrees;
    float expected;
};

class TiltAngleTest : public TiltTest, public testing::WithParamInterface<TiltCase> {};

// The value is the angle divided by 25 and held within -1 and 1: 12.5 degrees gives 0.5, while 60
// gives 1 rather than 2.4.
TEST_P(TiltAngleTest, AngleBetweenMinusAndPlusFullTiltMapsToMinusOneToOne) {
    MakeTilt();
    input.SetAcceleration(TurnedBy(GetParam().degrees));
    Step(2);
    EXPECT_THAT(VirtualInput::GetAxis("Roll"), FloatNear(GetParam().expected, 1e-4f));
}

INSTANTIATE_TEST_SUITE_P(Cases, TiltAngleTest,
                         testing::Values(TiltCase{0, 0}, TiltCase{12.5f, 0.5f},
                                         TiltCase{-12.5f, -0.5f}, TiltCase{25, 1}, TiltCase{60, 1},
                                         TiltCase{-90, -1}));

TEST_F(TiltTest, CentreOffsetMakesTheCalibratedAttitudeReadZero) {
    TiltInput* tilt = MakeTilt();
    // The offset is added to the measured angle: 10 - 10 reads 0, and 35 - 10 = 25 reads full
    // deflection.
    tilt->centreAngleOffset = -10;
    input.SetAcceleration(TurnedBy(10));
    Step(2);
    EXPECT_THAT(VirtualInput::GetAxis("Roll"), FloatNear(0, 1e-4f));
    input.SetAcceleration(TurnedBy(35));
    Step();
    EXPECT_THAT(VirtualInput::GetAxis("Roll"), FloatNear(1, 1e-4f));
}

TEST_F(TiltTest, ZeroReadingIsTheCentreWhateverTheOffset) {
    TiltInput* tilt = MakeTilt();
    tilt->centreAngleOffset = 20;
    Step(2);
    // No acceleration was set, so there is no direction to measure. Applying the offset anyway
    // would give 20 / 25 = 0.8.
    EXPECT_EQ(VirtualInput::GetAxis("Roll"), 0.0f);
}

TEST_F(TiltTest, SidewaysOptionReadsTheTipTowardThePlayer) {
    MakeTilt(TiltInput::AxisOption::SidewaysAxis);
    float r = glm::radians(12.5f);
    // The angle here comes from z against -y. The 0.3 in x is there to show that sideways lean
    // does not disturb it.
    input.SetAcceleration({0.3f, -std::cos(r), std::sin(r)});
    Step(2);
    EXPECT_THAT(VirtualInput::GetAxis("Roll"), FloatNear(0.5f, 1e-4f));
}

TEST_F(TiltTest, OwnsItsAxisNameOnlyWhileEnabled) {
    TiltInput* tilt = MakeTilt();
    EXPECT_TRUE(VirtualInput::AxisExists("Roll"));
    tilt->SetEnabled(false);
    // This has to come before GetAxis, because reading an unknown name registers it.
    EXPECT_FALSE(VirtualInput::AxisExists("Roll"));
    input.SetAcceleration(TurnedBy(25));
    Step(2);
    EXPECT_EQ(VirtualInput::GetAxis("Roll"), 0.0f);
}

TEST_F(TiltTest, SettingsLoadFromContent) {
    WriteFile("build.json", R"({"scenes": ["Flight"]})");
    WriteFile("scenes/Flight.json", R"({"objects": [{"name": "Tilt", "components": [
        {"type": "TiltInput", "axisName": "Pitch", "tiltAroundAxis": "SidewaysAxis",
         "fullTiltAngle": 30}]}]})");
    engine->scenes().SetContent(TempDir());
    engine->scenes().LoadNow("Flight");
    auto* tilt = FindObjectOfType<TiltInput>();
    ASSERT_NE(tilt, nullptr);
    EXPECT_EQ(tilt->tiltAroundAxis, TiltInput::AxisOption::SidewaysAxis);
    EXPECT_EQ(tilt->fullTiltAngle, 30);
    // No frame has run yet, so the axis is registered during loading, under the name from the file
    // and not the component's default.
    EXPECT_TRUE(VirtualInput::AxisExists("Pitch"));
}

}  // namespace
