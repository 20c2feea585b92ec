// When the renderer gives freed heap back to the system: whenever a check finds enough of it.

#include "engine/render/backend/HeapUpkeep.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(HeapUpkeepTest, TrimsWhenEnoughIsFree) {
    size_t free = 0;
    int trimmed = 0;
    HeapUpkeep heap([&] { return free; }, [&] { ++trimmed; });
    struct Step {
        size_t freeKB;
        int trimsAfter;
        const char* why;
    };
    for (Step step :
         {Step{1000, 0, "a megabyte is left alone"}, Step{2048, 1, "two are given back"},
          Step{2048, 2, "and again at the next check: taken-up pages look the same"},
          Step{100, 2, "nothing to give"}}) {
        free = step.freeKB * 1024;
        heap.Check();
        EXPECT_EQ(trimmed, step.trimsAfter) << step.why;
        EXPECT_EQ(heap.trims(), trimmed);
    }
    heap.Trim();
    EXPECT_EQ(trimmed, 3) << "asked for directly";
}

}  // namespace
