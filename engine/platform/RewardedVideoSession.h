#pragma once
// A rewarded video on the desktop: a full-screen panel with a countdown and a close button.
// The UI draws it and presses Close(); the mediation layer counts it down each frame. Main
// loop only.

#include "engine/platform/AdMediation.h"

namespace engine {

class RewardedVideoSession {
  public:
    // `personalised`: whether the user's consent lets the network personalise the video.
    RewardedVideoSession(AdNetwork network, double seconds, bool personalised = false);

    AdNetwork network() const { return network_; }
    bool personalised() const { return personalised_; }
    double secondsRemaining() const { return remaining_; }
    // For the countdown label: 5, 4, ... 1, then 0 when finished.
    int wholeSecondsRemaining() const;
    bool finished() const { return finished_; }
    // Whether the viewer earned the reward; meaningful once finished.
    bool rewarded() const { return rewarded_; }

    // Counts down; running out finishes the video with the reward.
    void Advance(double seconds);
    // The close button: finishes the video without the reward. No effect once finished.
    void Close();

  private:
    AdNetwork network_;
    double remaining_;
    bool personalised_;
    bool finished_ = false;
    bool rewarded_ = false;
};

}  // namespace engine
