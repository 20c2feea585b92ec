#include "engine/platform/RewardedVideoSession.h"

#include <cmath>

namespace engine {

namespace {
// Frame times summed in floating point fall a hair short of whole seconds.
constexpr double kTimeSlack = 1e-9;
}  // namespace

RewardedVideoSession::RewardedVideoSession(AdNetwork network, double seconds, bool personalised)
    : network_(network), remaining_(seconds > 0 ? seconds : 0), personalised_(personalised) {}

int RewardedVideoSession::wholeSecondsRemaining() const {
    return finished_ ? 0 : static_cast<int>(std::ceil(remaining_ - kTimeSlack));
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
