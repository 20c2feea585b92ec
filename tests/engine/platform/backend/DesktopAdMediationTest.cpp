// Desktop rewarded videos: the countdown panel's state, its close button, and the outcome
// reported from another thread reaching the main loop once.

#include "engine/platform/PlatformSettings.h"
#include "engine/platform/backend/DesktopAdMediation.h"
#include "engine/platform/backend/MainLoopMailbox.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <atomic>
#include <limits>
#include <thread>

using namespace engine;
using testing::ElementsAre;

namespace {

// Tests desktop rewarded videos at three levels: the countdown session alone, the mediation driven
// by the engine's frame loop, and the mailbox that hands work from other threads to the main loop.
// In the fixture a frame listener pumps the mediation with real time, which runs the current video
// down. When the video ends, a reporter thread posts the outcome, and a later Pump calls the
// callback on the main loop. The tests therefore join the reporters before stepping the frame that
// should deliver, so the result does not hang on thread timing.
TEST(RewardedVideoSessionTest, CountsDownToTheReward) {
    RewardedVideoSession session(AdNetwork::AdMob, 5);
    EXPECT_EQ(session.wholeSecondsRemaining(), 5);
    for (int frame = 0; frame < 60; ++frame)
        session.Advance(1.0 / 60.0);
    // Sixty steps of 1/60 may leave a hair more or less than 4 seconds, because 1/60 is not exact
    // in binary. The panel has to show 4 either way.
    EXPECT_EQ(session.wholeSecondsRemaining(), 4);
    EXPECT_FALSE(session.finished());
    // 60 + 240 frames make the full five seconds, and the video must be over on exactly that last
    // frame in spite of rounding.
    for (int frame = 0; frame < 240; ++frame)
        session.Advance(1.0 / 60.0);
    EXPECT_TRUE(session.finished());
    EXPECT_TRUE(session.rewarded());
    EXPECT_EQ(session.wholeSecondsRemaining(), 0);
    session.Close();  // too late to lose the reward
    EXPECT_TRUE(session.rewarded());
}

// A video set longer than any whole count of seconds (ad_seconds=1e300) counts from the
// largest one rather than from what a conversion out of range gives.
TEST(RewardedVideoSessionTest, AVideoPastAnyCountShowsTheLargest) {
    RewardedVideoSession session(AdNetwork::AdMob, 1e300);
    EXPECT_EQ(session.wholeSecondsRemaining(), std::numeric_limits<int>::max());
    session.Advance(1.0);
    EXPECT_FALSE(session.finished());
}

TEST(RewardedVideoSessionTest, ClosingEarlyLosesTheReward) {
    RewardedVideoSession session(AdNetwork::AppLovin, 5);
    // Leaves 0.1 of the 5 seconds, so the close comes just before the reward is earned.
    session.Advance(4.9);
    session.Close();
    EXPECT_TRUE(session.finished());
    EXPECT_FALSE(session.rewarded());
    // This would carry the countdown past its end. A closed session must not turn into a rewarded
    // one afterwards.
    session.Advance(1);
    EXPECT_FALSE(session.rewarded());
}

class DesktopAdMediationTest : public testing_support::EngineTest {
  protected:
    DesktopAdMediationTest() {
        ads.Initialize();
        engine->AddFrameStartListener([this] { ads.Pump(engine->clock().realtimeSinceStartup()); });
    }
    // Records the thread along with the outcome, so a test can check where the callback ran as
    // well as what it said.
    void Show(AdNetwork network) {
        ads.ShowRewardedVideo(network, [this](bool rewarded) {
            outcomes.push_back(rewarded);
            callbackThreads.push_back(std::this_thread::get_id());
        });
    }
    // The frame after the reporter posted: the outcome's delivery.
    void DeliverReported() {
        // The join makes sure the post is already waiting when the frame pumps. Without it the
        // frame could run first and the outcome would arrive one step late.
        ads.JoinReporters();
        Step(1, 0.25);
    }

    // Two seconds a video, which is eight frames of 0.25.
    DesktopAdMediation ads{2};
    std::vector<bool> outcomes;
    std::vector<std::thread::id> callbackThreads;
};

TEST_F(DesktopAdMediationTest, AVideoWatchedToTheEndEarnsTheRewardOnTheMainLoop) {
    Step(1, 0.25);
    Show(AdNetwork::OrreryAds);
    ASSERT_NE(ads.currentVideo(), nullptr);
    EXPECT_EQ(ads.currentVideo()->network(), AdNetwork::OrreryAds);
    // Seven frames take 1.75 from the two seconds and leave 0.25; the eighth ends the video.
    Step(7, 0.25);
    ASSERT_NE(ads.currentVideo(), nullptr);
    EXPECT_DOUBLE_EQ(ads.currentVideo()->secondsRemaining(), 0.25);
    Step(1, 0.25);
    EXPECT_EQ(ads.currentVideo(), nullptr);

    DeliverReported();
    EXPECT_THAT(outcomes, ElementsAre(true));
    EXPECT_THAT(callbackThreads, ElementsAre(std::this_thread::get_id()));
    // A second join and ten more frames give a repeated delivery the chance to show itself.
    DeliverReported();
    Step(10, 0.25);
    EXPECT_THAT(outcomes, ElementsAre(true)) << "delivered more than once";
    EXPECT_EQ(log.Count("Rewarded video (OrreryAds) completed"), 1);
}

TEST_F(DesktopAdMediationTest, TheCloseButtonReportsNoReward) {
    Show(AdNetwork::AdMob);
    Step(2, 0.25);
    // Only 0.5 of the 2 seconds has been watched, so no reward is due. The frame after the close
    // takes the video down.
    ads.currentVideo()->Close();
    Step(1, 0.25);
    EXPECT_EQ(ads.currentVideo(), nullptr);
    DeliverReported();
    EXPECT_THAT(outcomes, ElementsAre(false));
    EXPECT_EQ(log.Count("Rewarded video (AdMob) failed"), 1);
}

TEST_F(DesktopAdMediationTest, ASecondRequestWhileOneIsShowingFails) {
    Show(AdNetwork::AdMob);
    Show(AdNetwork::AppLovin);
    // The refusal needs no join: one frame brings it, while the first video keeps playing
    // untouched.
    Step(1, 0.25);
    EXPECT_THAT(outcomes, ElementsAre(false));
    EXPECT_EQ(ads.currentVideo()->network(), AdNetwork::AdMob);
    Step(8, 0.25);
    DeliverReported();
    EXPECT_THAT(outcomes, ElementsAre(false, true));
}

TEST_F(DesktopAdMediationTest, VideosOneAfterAnotherEachReportOnce) {
    for (int video = 0; video < 5; ++video) {
        Show(AdNetwork::AdMob);
        if (video % 2) ads.currentVideo()->Close();
        // Nine frames outlast a two-second video, so the next request finds nothing showing and is
        // not refused. Videos 1 and 3 are closed at once, the others run out, which gives the
        // alternating outcomes below.
        Step(9, 0.25);
    }
    DeliverReported();
    EXPECT_THAT(outcomes, ElementsAre(true, false, true, false, true));
}

TEST(DesktopAdSettingsTest, TheVideoLengthComesFromTheSettings) {
    auto ads = DesktopAdMediation::FromSettings(PlatformSettings::Parse({"ad_seconds=3"}));
    ads->Initialize();
    ads->ShowRewardedVideo(AdNetwork::AdMob, {});
    EXPECT_EQ(ads->currentVideo()->wholeSecondsRemaining(), 3);
    // A negative length is refused when the mediation is made, before a video could be asked for.
    EXPECT_THROW(DesktopAdMediation::FromSettings(PlatformSettings::Parse({"ad_seconds=-3"})),
                 SettingError);
}

TEST(MainLoopMailboxTest, EveryPostFromEveryThreadIsDeliveredOnce) {
    MainLoopMailbox mailbox;
    constexpr int kThreads = 8, kPosts = 500;
    // One counter for each post, at t * kPosts + i: thread 2's post 5 lands in slot 1005. Plain
    // ints are enough because the deliveries run on this thread.
    std::vector<int> delivered(kThreads * kPosts, 0);
    std::atomic<int> started{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            started++;
            for (int i = 0; i < kPosts; ++i)
                mailbox.Post([&, t, i] { delivered[t * kPosts + i]++; });
        });
    // The loop goes on until all eight threads have started and at least 2000 of the 4000 posts
    // have arrived, so that draining overlaps posting.
    int deliveries = 0;
    // The main loop drains while the posters run.
    while (started < kThreads || deliveries < kThreads * kPosts / 2)
        deliveries += mailbox.DeliverAll();
    for (std::thread& poster : posters)
        poster.join();
    // After the joins nothing more can be posted, so this round takes whatever is left.
    deliveries += mailbox.DeliverAll();
    EXPECT_EQ(deliveries, kThreads * kPosts);
    // The total alone would still be right if one post were lost and another delivered twice.
    EXPECT_TRUE(std::all_of(delivered.begin(), delivered.end(), [](int n) { return n == 1; }));
    EXPECT_TRUE(mailbox.empty());
}

TEST(MainLoopMailboxTest, WhatADeliveryPostsWaitsForTheNextRound) {
    MainLoopMailbox mailbox;
    int rounds = 0;
    // The inner post is made while a delivery is running. If it joined the same round, a callback
    // that posts itself again would keep DeliverAll from returning.
    mailbox.Post([&] {
        mailbox.Post([&] { rounds = 2; });
        rounds = 1;
    });
    EXPECT_EQ(mailbox.DeliverAll(), 1);
    EXPECT_EQ(rounds, 1);
    EXPECT_EQ(mailbox.DeliverAll(), 1);
    EXPECT_EQ(rounds, 2);
}

}  // namespace
