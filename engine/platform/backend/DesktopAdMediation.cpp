/*
 * Runs one rewarded video at a time. StartVideo opens a session and notes the time, and Advance
 * takes the elapsed time off it. Once the session has finished, by running out or by being closed,
 * Advance hands the outcome and the callback to a thread that calls Report, then empties showing_
 * for the next video.
 */
#include "engine/platform/backend/DesktopAdMediation.h"

#include "engine/core/Log.h"
#include "engine/platform/PlatformSettings.h"

#include <string>

namespace engine {

DesktopAdMediation::DesktopAdMediation(double videoSeconds) : videoSeconds_(videoSeconds) {}

std::unique_ptr<DesktopAdMediation> DesktopAdMediation::FromSettings(
    const PlatformSettings& settings) {
    double seconds = settings.GetDouble("ad_seconds", 5);
    // GetDouble accepts any finite number, so the range is checked here.
    if (seconds < 0)
        throw SettingError("Platform setting ad_seconds=" + settings.GetString("ad_seconds") +
                           ": expected seconds, not negative");
    return std::make_unique<DesktopAdMediation>(seconds);
}

DesktopAdMediation::~DesktopAdMediation() {
    // Destroying a std::thread that is still joinable ends the program, and these threads use this
    // object.
    JoinReporters();
}

RewardedVideoSession* DesktopAdMediation::currentVideo() {
    return showing_ ? &showing_->session : nullptr;
}

void DesktopAdMediation::JoinReporters() {
    for (std::thread& reporter : reporters_)
        reporter.join();
    reporters_.clear();
}

void DesktopAdMediation::StartVideo(AdNetwork network, RewardedCallback done) {
    if (showing_) {
        Log::Error(std::string("Rewarded video (") + AdNetworkName(network) +
                   ") refused: another video is showing");
        // The refused request still gets an outcome, and the video on show is left as it was.
        Report(network, VideoEnd::NotShown, std::move(done));
        return;
    }
    showing_.emplace(
        Showing{RewardedVideoSession(network, videoSeconds_, hasUserConsent()), std::move(done)});
    Log::Info(std::string("Rewarded video (") + AdNetworkName(network) + ") " +
              (hasUserConsent() ? "personalised" : "not personalised"));
    // Without this the first Advance would also take off the time that passed before the video
    // opened.
    lastAdvance_ = now();
}

void DesktopAdMediation::Advance(double now) {
    if (!showing_) return;
    showing_->session.Advance(now - lastAdvance_);
    lastAdvance_ = now;
    if (!showing_->session.finished()) return;
    // The previous video's reporter has long posted; joining it keeps one thread at most.
    JoinReporters();
    AdNetwork network = showing_->session.network();
    VideoEnd end = showing_->session.rewarded() ? VideoEnd::Rewarded : VideoEnd::ClosedEarly;
    // Everything the thread needs is copied or moved into it, since showing_ is reset right after.
    reporters_.emplace_back([this, network, end, done = std::move(showing_->done)]() mutable {
        Report(network, end, std::move(done));
    });
    showing_.reset();
}

}  // namespace engine
