// Time scales and fixed steps from outside (scripts, scene settings, game code) that would stop
// game time, run it backwards, or make one frame take steps without end.

#include "tests/support/EngineTest.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <gmock/gmock.h>

#include <limits>

using namespace engine;
using testing::HasSubstr;

namespace {

// Checks that the engine's clock refuses or limits bad time scales and fixed steps, whether they
// come from code or from a scene file. Each test sets a known good value, applies the questionable
// one, then reads back both the clock and the error log. This component counts the fixed updates
// it receives, which shows how many steps a frame really took and that the clock still runs after
// a refusal.
class StepCounter : public Behaviour {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

class ClockLimitsTest : public testing_support::EngineTest {};

struct ScaleCase {
    const char* name;
    float asked;
    float expected;
    bool isError;
};

class TimeScaleTest : public ClockLimitsTest, public testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScaleTest, StaysFromZeroToTheMostAndSaysWhenClamped) {
    // A starting scale that is neither zero nor the maximum, so a value that was kept can be told
    // from one that was clamped.
    Time::SetTimeScale(0.5f);
    log.Clear();
    Time::SetTimeScale(GetParam().asked);
    EXPECT_FLOAT_EQ(Time::timeScale(), GetParam().expected);
    // Exactly one error for a clamped or refused value, and none for one within the limits,
    // including the limits themselves.
    EXPECT_EQ(log.Errors().size(), GetParam().isError ? 1u : 0u);
    if (GetParam().isError) {
        EXPECT_THAT(log.Errors()[0], HasSubstr("Time scale"));
    }
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, TimeScaleTest,
    testing::Values(ScaleCase{"Zero", 0, 0, false}, ScaleCase{"Double", 2, 2, false},
                    ScaleCase{"TheMost", Clock::kMaxTimeScale, Clock::kMaxTimeScale, false},
                    ScaleCase{"Negative", -5, 0, true},
                    ScaleCase{"PastTheMost", 1e30f, Clock::kMaxTimeScale, true},
                    ScaleCase{"Infinite", kInfinity, Clock::kMaxTimeScale, true},
                    ScaleCase{"NotANumberKeepsTheScale", kNaN, 0.5f, true}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return info.param.name; });

TEST_F(ClockLimitsTest, ALongFrameAtTheFastestScaleTakesAFiniteNumberOfSteps) {
    auto* counter = Create("Counter")->AddComponent<StepCounter>();
    Time::SetFixedDeltaTime(0.02f);
    Time::SetTimeScale(1e30f);
    // One frame of a whole second with the scale already at its limit.
    Step(1, 1.0);
    // The frame is capped at the longest game frame, scaled by at most the fastest scale.
    const int expected =
        static_cast<int>(Time::maximumDeltaTime() * Clock::kMaxTimeScale / 0.02f + 0.5f);
    // Adding up float steps can land just short of or just past the last one, so one step either
    // way is accepted.
    EXPECT_NEAR(counter->steps, expected, 1);
}

TEST_F(ClockLimitsTest, AFixedStepThatIsNotALengthOfTimeIsRefused) {
    Time::SetFixedDeltaTime(0.01f);
    for (float seconds : {kNaN, kInfinity, -kInfinity}) {
        // Cleared on each pass, so every bad value has to report its own error.
        log.Clear();
        Time::SetFixedDeltaTime(seconds);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_THAT(log.Errors()[0], HasSubstr("Fixed time step"));
    }
    auto* counter = Create("Counter")->AddComponent<StepCounter>();
    Step(1, 0.1);
    // The kept step of 0.01 s fits ten times into the 0.1 s frame, so the refusals did not disturb
    // the stepping.
    EXPECT_EQ(counter->steps, 10);
}

struct SettingCase {
    const char* name;
    // Raw JSON placed in the scene text as it stands, so a string has to bring its own quotes.
    const char* value;
};

class FixedStepSettingTest : public ClockLimitsTest,
                             public testing::WithParamInterface<SettingCase> {};

TEST_P(FixedStepSettingTest, IsAnErrorNamingTheSceneAndTheStepStays) {
    // Differs from every value tried, so an unchanged step shows that the setting was ignored.
    Time::SetFixedDeltaTime(0.01f);
    engine->scenes().LoadFileNow(
        WriteFile("Windy.json", std::string(R"({"settings": {"fixedDeltaTime": )") +
                                    GetParam().value + R"(}, "objects": []})"));
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("\"Windy\""));
    EXPECT_THAT(log.Errors()[0], HasSubstr("fixedDeltaTime"));
}

// 1e39 is a valid JSON number and fits a double, but it is beyond the largest float of about
// 3.4e38, so it must be caught when it is narrowed.
INSTANTIATE_TEST_SUITE_P(Cases, FixedStepSettingTest,
                         testing::Values(SettingCase{"Text", R"("fast")"}, SettingCase{"Zero", "0"},
                                         SettingCase{"Negative", "-0.02"},
                                         SettingCase{"PastTheFloats", "1e39"}),
                         [](const testing::TestParamInfo<SettingCase>& info) {
                             return info.param.name;
                         });

// The counterpart to the refused settings: without it, a loader that ignored the field altogether
// could keep the old step unnoticed.
TEST_F(ClockLimitsTest, AGoodFixedStepSettingIsTaken) {
    engine->scenes().LoadFileNow(
        WriteFile("Calm.json", R"({"settings": {"fixedDeltaTime": 0.005}, "objects": []})"));
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.005f);
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
