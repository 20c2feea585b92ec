/*
 * Carries the part of a rewarded video request that does not depend on how the video is played. A
 * derived class plays it through StartVideo() and Advance() and passes the end to Report(), which
 * queues the outcome until Pump() delivers it.
 */
#include "engine/platform/AdMediation.h"

#include "engine/core/Log.h"

#include <string>

namespace engine {

namespace {
std::string VideoLine(AdNetwork network, const char* what) {
    return std::string("Rewarded video (") + AdNetworkName(network) + ") " + what;
}
}  // namespace

const char* AdNetworkName(AdNetwork network) {
    switch (network) {
        case AdNetwork::AdMob:
            return "AdMob";
        case AdNetwork::AppLovin:
            return "AppLovin";
        case AdNetwork::OrreryAds:
            return "OrreryAds";
    }
    return "Unknown";
}

void AdMediation::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    Log::Info("Advertisements initialised");
}

void AdMediation::SetUserConsent(bool consent) {
    consent_ = consent;
    consentKnown_ = true;
    Log::Info(std::string("Advertisement consent: ") + BoolText(consent));
}

void AdMediation::ShowRewardedVideo(AdNetwork network, RewardedCallback done) {
    if (!initialized_) {
        Log::Error(VideoLine(network, "not shown: advertisements are not initialised"));
        Report(network, VideoEnd::NotShown, std::move(done));
        return;
    }
    Log::Info(VideoLine(network, "started"));
    StartVideo(network, std::move(done));
}

void AdMediation::Pump(double realTime) {
    now_ = realTime;
    // Advancing first lets an outcome reported during Advance() reach its callback in this same
    // frame.
    Advance(realTime);
    outcomes_.DeliverAll();
}

void AdMediation::Report(AdNetwork network, VideoEnd end, RewardedCallback done) {
    outcomes_.Post([this, network, end, done = std::move(done)] {
        bool rewarded = end == VideoEnd::Rewarded;
        Log::Info(VideoLine(network, rewarded ? "completed" : "failed"));
        // Set before the callback runs, because ClosedEarly and NotShown both reach it as false
        // and only lastVideoEnd() tells them apart.
        lastEnd_ = end;
        if (done) done(rewarded);
    });
}

}  // namespace engine
