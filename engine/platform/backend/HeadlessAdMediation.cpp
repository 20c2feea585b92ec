/*
 * Gives every reported video the same scripted outcome after the same delay. StartVideo queues the
 * request with its due time, and Advance reports the due ones from the front of the queue. Because
 * the delay is constant, the queue stays in due order as long as the clock does not run backwards.
 */
#include "engine/platform/backend/HeadlessAdMediation.h"

#include "engine/platform/PlatformSettings.h"

#include <algorithm>

namespace engine {

namespace {
// Frame times summed in floating point fall a hair short of a whole delay.
constexpr double kTimeSlack = 1e-9;
}  // namespace

HeadlessAdMediation::HeadlessAdMediation(Outcome outcome, double delaySeconds)
    : outcome_(outcome), delay_(delaySeconds) {}

std::unique_ptr<HeadlessAdMediation> HeadlessAdMediation::FromSettings(
    const PlatformSettings& settings) {
    std::string outcome =
        settings.GetChoice("ad", {"complete", "fail", "close", "never"}, "complete");
    double delay = settings.GetDouble("ad_delay", 0);
    if (delay < 0)
        throw SettingError("Platform setting ad_delay=" + settings.GetString("ad_delay") +
                           ": expected seconds, not negative");
    // GetChoice has already refused other names, so the last branch stands for "complete" alone.
    Outcome chosen = outcome == "fail"    ? Outcome::Fail
                     : outcome == "close" ? Outcome::Close
                     : outcome == "never" ? Outcome::Never
                                          : Outcome::Complete;
    return std::make_unique<HeadlessAdMediation>(chosen, delay);
}

VideoEnd HeadlessAdMediation::Ending() const {
    switch (outcome_) {
        case Outcome::Complete:
            return VideoEnd::Rewarded;
        case Outcome::Close:
            return VideoEnd::ClosedEarly;
        // Reached for Fail; a Never video is not queued, so its ending is not asked for.
        default:
            return VideoEnd::NotShown;
    }
}

void HeadlessAdMediation::StartVideo(AdNetwork network, RewardedCallback done) {
    // The callback is dropped without being called.
    if (outcome_ == Outcome::Never) return;
    pending_.push_back({network, now() + delay_, std::move(done)});
}

void HeadlessAdMediation::Advance(double now) {
    // Reported in the order requested; a later request never overtakes an earlier one.
    auto due = std::find_if(pending_.begin(), pending_.end(),
                            [now](const Pending& video) { return video.due > now + kTimeSlack; });
    for (auto video = pending_.begin(); video != due; ++video)
        Report(video->network, Ending(), std::move(video->done));
    pending_.erase(pending_.begin(), due);
}

}  // namespace engine
