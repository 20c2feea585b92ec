// Frame pacing without vsync: frames keep to the 60 Hz grid whatever each sleep overruns, and a
// late frame restarts the grid rather than being made up for in a rush. Time is made up here.

#include "app/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using app::FramePacer;
using namespace std::chrono_literals;

constexpr FramePacer::Clock::duration kPeriod = 16667us;
const FramePacer::Clock::time_point kStart{};

// Runs frames whose ends fall `ends` after the start, returning when each next one was due.
std::vector<FramePacer::Clock::duration> DueTimes(
    const std::vector<FramePacer::Clock::duration>& ends) {
    FramePacer pacer(kPeriod);
    std::vector<FramePacer::Clock::duration> due;
    for (FramePacer::Clock::duration end : ends)
        due.push_back(pacer.NextDue(kStart + end) - kStart);
    return due;
}

TEST(FramePacerTest, FirstFrameWaitsOnePeriod) {
    EXPECT_EQ(DueTimes({5ms}), (std::vector<FramePacer::Clock::duration>{5ms + kPeriod}));
}

// Each frame ends 5 ms after its start, and each start overran its due time by 0.3 ms: counted
// from the wake-ups, ten frames would have lost 3 ms.
TEST(FramePacerTest, OverrunSleepsDoNotAddUp) {
    std::vector<FramePacer::Clock::duration> ends{5ms};
    for (int frame = 1; frame < 10; ++frame)
        ends.push_back(5ms + frame * kPeriod + 300us + 5ms);
    std::vector<FramePacer::Clock::duration> due = DueTimes(ends);
    for (int frame = 0; frame < 10; ++frame)
        EXPECT_EQ(due[frame], 5ms + (frame + 1) * kPeriod) << "frame " << frame;
}

// A frame a little late is caught up at once; one that ends more than a period behind its due
// time starts the grid afresh from its end instead of leaving a backlog of frames to rush.
TEST(FramePacerTest, LateFramesCatchUpOrStartAfresh) {
    FramePacer::Clock::duration slightlyLate = kPeriod + 20ms;  // due at 16.7 ms, ends 3.3 ms after
    std::vector<FramePacer::Clock::duration> due = DueTimes({0ms, slightlyLate, kPeriod * 2 + 5ms});
    EXPECT_EQ(due[1], kPeriod * 2);  // already due: the next starts at once, still on the grid
    EXPECT_EQ(due[2], kPeriod * 3);

    FramePacer::Clock::duration stalled = kPeriod * 5;  // due at 16.7 ms, ends 4 periods after
    due = DueTimes({0ms, stalled, stalled + 5ms});
    EXPECT_EQ(due[1], stalled);
    EXPECT_EQ(due[2], stalled + kPeriod);
}

}  // namespace
