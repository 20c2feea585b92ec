// Switching away from the window (the game's focus-loss call, game/Game.h) pauses a level that
// is under way, in every shipped level, and leaves alone a level whose start menu is still up
// and the menu scene.

#include "tests/content/FlowFixture.h"

#include "game/Game.h"

#include "engine/core/Time.h"

#include <string>

namespace {

struct FocusCase {
    const char* scene;
    bool pressPlay;
    bool pauses;
};

class FocusLossTest : public testing_support::FlowFixture,
                      public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusLossTest, PausesOnlyALevelUnderWay) {
    const FocusCase& c = GetParam();
    LoadLevel(c.scene);
    StepSeconds(5.4);
    if (c.pressPlay) {
        Tap("StartMenu/MainMenu/Play");
        StepSeconds(2);
    }
    float timeScale = engine::Time::timeScale();
    Skylark::PauseOnFocusLoss();
    Step(2);
    EXPECT_EQ(Shown("PausePanel/Panel"), c.pauses);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.pauses ? 0.0f : timeScale);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, FocusLossTest,
    ::testing::Values(FocusCase{"Level1", true, true}, FocusCase{"Level2", true, true},
                      FocusCase{"Level3", true, true}, FocusCase{"TestLevel", true, true},
                      FocusCase{"Level1", false, false}, FocusCase{"Menu", false, false}),
    [](const ::testing::TestParamInfo<FocusCase>& info) {
        return std::string(info.param.scene) + (info.param.pressPlay ? "InFlight" : "BeforePlay");
    });

}  // namespace
