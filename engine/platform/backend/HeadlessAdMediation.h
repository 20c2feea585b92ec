#pragma once
// Rewarded videos without a screen, scripted by settings: `ad=complete|fail|close|never`
// (default complete) decides the outcome, `ad_delay=SECONDS` (default 0) how much simulated real
// time passes before it is reported. With no delay the outcome comes with the next Pump().

#include "engine/platform/AdMediation.h"

#include <memory>
#include <vector>

namespace engine {

class PlatformSettings;

class HeadlessAdMediation : public AdMediation {
public:
    enum class Outcome {
        Complete,  // the reward is earned
        Fail,      // the video could not be shown
        Close,     // the viewer closes it early
        Never,     // the video never reports
    };

    HeadlessAdMediation(Outcome outcome, double delaySeconds);
    // Throws SettingError for a value that does not fit.
    static std::unique_ptr<HeadlessAdMediation> FromSettings(const PlatformSettings& settings);

    // Videos whose outcome is still to come (never-reporting ones are not kept).
    int pendingVideos() const { return static_cast<int>(pending_.size()); }

protected:
    void StartVideo(AdNetwork network, RewardedCallback done) override;
    void Advance(double now) override;

private:
    VideoEnd Ending() const;

    struct Pending {
        AdNetwork network;
        double due;
        RewardedCallback done;
    };

    Outcome outcome_;
    double delay_;
    std::vector<Pending> pending_;
};

}  // namespace engine
