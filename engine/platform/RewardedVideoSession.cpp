#include "engine/platform/RewardedVideoSession.h"

#include "engine/core/Integers.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {
// Frame times summed in floating point fall a hair short of whole seconds.
constexpr double kTimeSlack = 1e-9;
}  // namespace

RewardedVideoSession::RewardedVideoSession(AdNetwork network, double seconds, bool personalised)
    : network_(network), remaining_(seconds > 0 ? seconds : 0), personalised_(personalised) {}

int RewardedVideoSession::wholeSecondsRemaining() const {
    // A video set to last longer than any count of seconds shows the largest.
    if (finished_) return 0;
    return FloorToInt(std::ceil(remaining_ - kTimeSlack), 0, std::numeric_limits<int>::max());
}

void RewardedVideoSession::Advance(double seconds) {
    if (finished_ || seconds < 0) return;
    remaining_ -= seconds;
    if (remaining_ > kTimeSlack) return;
    remaining_ = 0;
    finished_ = true;
    rewarded_ = true;
}

void RewardedVideoSession::Close() {
    if (finished_) return;
    finished_ = true;
    rewarded_ = false;
}

}  // namespace engine
