#pragma once
// Rewarded videos on the desktop: the UI shows the current video's panel (a countdown of
// `ad_seconds`, default 5, and a close button). A video that runs out earns the reward; one
// closed early does not. As with a real network, the outcome is reported from a thread of its
// own and reaches the game on the main loop, through the next Pump() after it was posted.

#include "engine/platform/AdMediation.h"
#include "engine/platform/RewardedVideoSession.h"

#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace engine {

class PlatformSettings;

class DesktopAdMediation : public AdMediation {
public:
    explicit DesktopAdMediation(double videoSeconds = 5);
    // Throws SettingError for a value that does not fit.
    static std::unique_ptr<DesktopAdMediation> FromSettings(const PlatformSettings& settings);
    // Waits for the reporting threads; outcomes not yet delivered are dropped with it.
    ~DesktopAdMediation() override;

    RewardedVideoSession* currentVideo() override;

    // Waits until every finished video's outcome is posted, so that the next Pump() delivers
    // it (for tests, and before shutting down).
    void JoinReporters();

protected:
    // One video at a time: a request while one is showing fails.
    void StartVideo(AdNetwork network, RewardedCallback done) override;
    void Advance(double now) override;

private:
    struct Showing {
        RewardedVideoSession session;
        RewardedCallback done;
    };

    double videoSeconds_;
    double lastAdvance_ = 0;
    std::optional<Showing> showing_;
    std::vector<std::thread> reporters_;
};

}  // namespace engine
