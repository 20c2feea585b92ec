// The test level flown with the on-screen stick from an input script: a drag to the right banks
// the aircraft right, and letting go levels its wings again.

#include "app/BuildPaths.h"
#include "tests/support/GameTest.h"

#include "game/aircraft/AeroplaneController.h"

#include <cmath>

namespace {

class TouchStickFlightTest : public testing_support::GameTest {
protected:
    TouchStickFlightTest() : GameTest({}, app::build::ContentDir()) {}
};

TEST_F(TouchStickFlightTest, ADragToTheRightBanksRightAndLettingGoLevelsTheWings) {
    engine().scenes().LoadNow("TestLevel");
    // The stick sits at (170, 170) of the 1280 x 720 screen; a drag of 80 pixels is full
    // deflection. Play is pressed on the start menu; the bank comes once the aircraft is off
    // the runway, away from the pickups of the climb (collecting them all would end the level).
    runtime->script().Parse(
        "0.1 screen 1280 720\n"
        "5.4 touch down 1 640 330\n"
        "5.45 touch up 1 640 330\n"
        "6.0 touch down 0 170 170\n"
        "6.1 touch move 0 210 170\n"
        "6.2 touch move 0 250 170\n"
        "7.2 dump Aircraft AeroplaneController\n"
        "7.2 touch up 0 250 170\n"
        "12.0 dump Aircraft AeroplaneController\n",
        "stick script");
    StepSeconds(12.1);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    ASSERT_EQ(log.Count("DUMP Aircraft AeroplaneController"), 2);
    std::vector<float> rolls;
    for (const auto& entry : log.entries)
        if (entry.text.rfind("DUMP Aircraft AeroplaneController ", 0) == 0)
            rolls.push_back(engine::Json::parse(entry.text.substr(34))["RollAngle"].get<float>());
    EXPECT_GT(rolls[0], 0.3f);               // banked right, well over 15 degrees
    EXPECT_LT(std::fabs(rolls[1]), 0.05f);  // wings level again, within 3 degrees
}

}  // namespace
