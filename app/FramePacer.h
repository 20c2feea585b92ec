#pragma once
// Frame pacing for a window without vsync (a driver that refuses it, or the offscreen one).
// Each frame is due one period after the one before was due, not after it woke: a sleep always
// overruns a little, and counted from the wake-up those overruns add up to frames lost every
// second. A frame that ends more than a period behind starts the schedule afresh, so the next
// ones do not rush to make up for it.

#include <chrono>

namespace app {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(Clock::duration period) : period_(period) {}

    // When the next frame should start, given that the last one has just ended at `now`.
    Clock::time_point NextDue(Clock::time_point now) {
        if (!started_) {
            started_ = true;
            due_ = now + period_;
            return due_;
        }
        due_ += period_;
        if (due_ < now - period_) due_ = now;
        return due_;
    }

private:
    Clock::duration period_;
    Clock::time_point due_{};
    bool started_ = false;
};

}  // namespace app
