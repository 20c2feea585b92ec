// The level map: levels 2 and 3 locked or playable by the stars collected.

#include "tests/support/GameTest.h"

#include "game/menu/LevelManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"

using namespace testing_support;

namespace {

// Each case stores its star total before the scene loads, so the value is there whenever the map
// reads it, and then checks the active flags of the map's objects after a frame.
class LevelMapTest : public GameTest, public testing::WithParamInterface<std::pair<int, int>> {};

// The number of stars, and how many of levels 2 and 3 it makes playable.
TEST_P(LevelMapTest, UnlocksLevelsByStars) {
    auto [stars, playable] = GetParam();
    engine::Prefs::SetInt("TOTAL_STAR", stars);
    // Both levels start out looking open, so a locked level passes only if the map switches all
    // three of its objects.
    LoadSceneText(R"({"objects": [
        {"name": "Map", "components": [{"type": "LevelManager",
            "level2_locked": 1, "level2_play": 2, "level2_icon": 3,
            "level3_locked": 4, "level3_play": 5, "level3_icon": 6}]},
        {"id": 1, "name": "2 locked", "active": false}, {"id": 2, "name": "2 play"},
        {"id": 3, "name": "2 icon", "active": false},
        {"id": 4, "name": "3 locked", "active": false}, {"id": 5, "name": "3 play"},
        {"id": 6, "name": "3 icon", "active": false}]})");
    Step();
    auto shown = [](const char* name) {
        for (const auto& object : engine::World::Current().objects())
            if (object->name() == name) return object->activeSelf();
        return false;
    };
    for (int level = 2; level <= 3; ++level) {
        SCOPED_TRACE(level);
        // Level 2 needs one playable level and level 3 needs two: with 25 stars playable is 1, so
        // level 2 is open (1 <= 1) and level 3 locked (2 <= 1 fails).
        bool open = level - 1 <= playable;
        std::string prefix = std::to_string(level) + " ";
        EXPECT_EQ(shown((prefix + "locked").c_str()), !open);
        EXPECT_EQ(shown((prefix + "play").c_str()), open);
        EXPECT_EQ(shown((prefix + "icon").c_str()), !open);
    }
}

// The totals stand on both sides of each threshold, 24 and 25, 49 and 50. They also name the
// cases, so each must be different.
INSTANTIATE_TEST_SUITE_P(Stars, LevelMapTest,
                         testing::Values(std::pair{0, 0}, std::pair{24, 0}, std::pair{25, 1},
                                         std::pair{49, 1}, std::pair{50, 2}, std::pair{900, 2}),
                         [](const auto& info) { return std::to_string(info.param.first); });

class LevelMapAloneTest : public GameTest {};

// Without its objects the map does nothing, and says nothing wrong.
TEST_F(LevelMapAloneTest, ALevelMapWithoutItsObjectsIsHarmless) {
    // Sixty stars are enough for both levels, so the map has a reason to reach for objects it was
    // not given.
    engine::Prefs::SetInt("TOTAL_STAR", 60);
    LoadSceneText(R"({"objects": [{"name": "Map", "components": [{"type": "LevelManager"}]}]})");
    Step();
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
