#pragma once
// The advertisement mediation layer: rewarded videos from named networks.
//
// A video's outcome is reported once, through the callback given with the request, on the main
// loop from Pump() — never inside ShowRewardedVideo(). The runtime calls Pump() once a frame
// with the real time since start-up.

#include "engine/platform/backend/MainLoopMailbox.h"

#include <functional>

namespace engine {

class RewardedVideoSession;

enum class AdNetwork { AdMob, AppLovin, OrreryAds };

// How a rewarded video ended.
enum class VideoEnd {
    Rewarded,     // watched to the end: the reward is earned
    ClosedEarly,  // the viewer closed it before the end
    NotShown,     // it could not be shown (not loaded, refused, the network failed)
};

// "AdMob", "AppLovin", "OrreryAds".
const char* AdNetworkName(AdNetwork network);

class AdMediation {
public:
    // true when the viewer earned the reward, false otherwise.
    using RewardedCallback = std::function<void(bool rewarded)>;

    virtual ~AdMediation() = default;

    // Prepares the networks; a request before it fails.
    void Initialize();
    bool IsInitialized() const { return initialized_; }
    // Forwarded to the networks: whether they may personalise what they show. False until told.
    void SetUserConsent(bool consent);
    bool hasUserConsent() const { return consent_; }
    // Whether the consent has been told at all in this run.
    bool IsConsentKnown() const { return consentKnown_; }

    // Starts a video and returns at once; `done` is called once from a later Pump(), unless
    // the video never reports (a headless setting can ask for that).
    void ShowRewardedVideo(AdNetwork network, RewardedCallback done);

    // Main loop, once a frame: advances the videos to `realTime` and delivers the outcomes
    // reported so far, each logged ("Rewarded video (AdMob) completed" or "... failed").
    void Pump(double realTime);

    // How the video whose outcome is being delivered (or was delivered last) ended, so that a
    // callback that is only told "not rewarded" can tell the player why. Main loop only.
    VideoEnd lastVideoEnd() const { return lastEnd_; }

    // The video on the screen, for the UI to draw; nullptr when none is showing.
    virtual RewardedVideoSession* currentVideo() { return nullptr; }

protected:
    // After the request is logged as started.
    virtual void StartVideo(AdNetwork network, RewardedCallback done) = 0;
    // From Pump(), before the outcomes are delivered; `now` is the real time of this frame.
    virtual void Advance(double now) { (void)now; }
    // Any thread: the outcome of a video, delivered by the next Pump().
    void Report(AdNetwork network, VideoEnd end, RewardedCallback done);
    // Real time of the last Pump(); a video started between frames starts then.
    double now() const { return now_; }

private:
    MainLoopMailbox outcomes_;
    double now_ = 0;
    bool initialized_ = false;
    bool consent_ = false;
    bool consentKnown_ = false;
    VideoEnd lastEnd_ = VideoEnd::Rewarded;
};

}  // namespace engine
