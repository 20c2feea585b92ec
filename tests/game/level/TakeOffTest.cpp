// Level start and take-off: the announcement 1 s after the detector starts, platform contacts,
// delayed activation, and the level starter.

#include "tests/support/GameTest.h"

#include "game/aircraft/AeroplaneController.h"
#include "game/aircraft/AirplaneUserControl.h"
#include "game/core/Tags.h"
#include "game/core/UIEventsPublisher.h"
#include "game/level/ActivateOnTakeOff.h"
#include "game/level/HoldUntilPlay.h"
#include "game/level/StartLevelController.h"
#include "game/level/TakeOffPublisher.h"

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

#include <gmock/gmock.h>

using namespace Skylark;
using engine::GameObject;

namespace {

// Notes the game time of every take-off announcement.
class TakeOffLog : public engine::Behaviour {
public:
    // One entry for each announcement heard, so the size counts them and the values show when they
    // came.
    std::vector<float> times;
    void OnEnable() override { TakeOffPublisher::OnTakeOffEvent.Subscribe({this, &TakeOffLog::Heard}); }
    void OnDisable() override {
        TakeOffPublisher::OnTakeOffEvent.Unsubscribe({this, &TakeOffLog::Heard});
    }
    void Heard() { times.push_back(engine::Time::time()); }
};

// The publisher announces once by itself about 1 s after it starts, so tests that run past that
// point begin their count at 1. Contacts are not simulated: Touch and Leave call the collision
// handlers directly at a chosen game time.
class TakeOffTest : public testing_support::GameTest {
protected:
    TakeOffTest() {
        listener = Create("Listener")->AddComponent<TakeOffLog>();
        platform = Create("Platform");
        platform->SetTag(Tags::TakeOffPlatform);
        scenery = Create("Hill");
        publisher = Create("Aircraft")->AddComponent<TakeOffPublisher>();
    }

    void Touch(GameObject* other) { publisher->OnCollisionEnter(Contact(other)); }
    void Leave(GameObject* other) { publisher->OnCollisionExit(Contact(other)); }
    static engine::Collision Contact(GameObject* other) {
        engine::Collision collision;
        // The other object is the one field filled in; the handlers tell the platform from scenery
        // by its tag.
        collision.gameObject = other;
        return collision;
    }

    TakeOffLog* listener;
    GameObject* platform;
    GameObject* scenery;
    TakeOffPublisher* publisher;
};

TEST_F(TakeOffTest, AnnouncedOneSecondAfterStartEvenWithoutMoving) {
    // Checks just before and just after 1 s bracket the announcement; the 0.02 tolerance allows
    // for it landing on a whole frame.
    StepUntilGameTime(0.99);
    EXPECT_TRUE(listener->times.empty());
    StepUntilGameTime(1.05);
    ASSERT_EQ(listener->times.size(), 1u);
    EXPECT_NEAR(listener->times[0], 1.0f, 0.02f);
}

TEST_F(TakeOffTest, LeavingThePlatformAfterABounceCountsFromTheFirstContact) {
    StepUntilGameTime(20.0);
    Touch(platform);
    StepUntilGameTime(20.3);
    Touch(platform);  // a bounce keeps the first contact time
    StepUntilGameTime(21.5);
    Leave(platform);
    // One from the start and one from leaving after 1.5 s. Counting from the bounce would give 1.2
    // s and announce too, so the recorded time below is what tells the two apart.
    EXPECT_EQ(listener->times.size(), 2u);
    EXPECT_NEAR(GetField(*publisher, "_collisionEnterTime").get<float>(), 20.0f, 0.02f);
}

TEST_F(TakeOffTest, AContactShorterThanASecondAnnouncesNothing) {
    StepUntilGameTime(5.0);
    Touch(platform);
    StepUntilGameTime(5.8);
    // 5.8 - 5.0 is 0.8 s, under the limit. Had the touch not been recorded, the exit would count
    // from -1 and announce.
    Leave(platform);
    EXPECT_EQ(listener->times.size(), 1u);  // only the one after the start
}

TEST_F(TakeOffTest, OnlyThePlatformCounts) {
    StepUntilGameTime(5.0);
    Touch(scenery);
    StepUntilGameTime(7.0);
    // With no contact recorded the time test alone would pass, 7 + 1 > 1, so the exit has to check
    // the tag too.
    Leave(scenery);
    EXPECT_EQ(listener->times.size(), 1u);
    // -1 is the value that stands for no contact recorded yet.
    EXPECT_FLOAT_EQ(GetField(*publisher, "_collisionEnterTime").get<float>(), -1.0f);
}

TEST_F(TakeOffTest, AnyExitCountsWhenNoContactWasRecorded) {
    StepUntilGameTime(0.5);
    Leave(platform);  // game time + 1 > 1
    // The exit's own announcement, at 0.5 s: the one that follows the start is not due until 1 s.
    EXPECT_EQ(listener->times.size(), 1u);
}

TEST_F(TakeOffTest, NewContactsWithinTenSecondsOfTheRecordedOneAreNotRecorded) {
    StepUntilGameTime(2.0);
    Touch(platform);
    StepUntilGameTime(11.0);
    // 11 - 2 is 9 s, so the first time is kept. At 12.5 the gap is 10.5 s and the new contact
    // replaces it. The touch at 2.0 was recorded although it is 3 s from -1, so the unset value is
    // exempt from the ten seconds.
    Touch(platform);
    EXPECT_NEAR(GetField(*publisher, "_collisionEnterTime").get<float>(), 2.0f, 0.02f);
    StepUntilGameTime(12.5);
    Touch(platform);
    EXPECT_NEAR(GetField(*publisher, "_collisionEnterTime").get<float>(), 12.5f, 0.02f);
}

TEST_F(TakeOffTest, TimersStandStillAtTimeScaleZero) {
    engine::Time::SetTimeScale(0);
    // Frames go on while game time stands still, so the 1 s delay makes no progress and still has
    // to run in full afterwards.
    StepSeconds(5);
    EXPECT_TRUE(listener->times.empty());
    engine::Time::SetTimeScale(1);
    StepSeconds(1.1);
    EXPECT_EQ(listener->times.size(), 1u);
}

// Announcements at 1 s and 2 s with a delay of 2 give passes at 3 s and 4 s. Each announcement
// runs its own delay; the second neither replaces nor restarts the first.
TEST_F(TakeOffTest, ActivationFollowsEachAnnouncementAfterTheDelay) {
    GameObject* a = Create("Star A");
    GameObject* b = Create("Star B");
    GameObject* gone = Create("Gone");
    a->SetActive(false);
    b->SetActive(false);
    auto* activator = Create("Activator")->AddComponent<ActivateOnTakeOff>();
    activator->delay = 2;
    // The destroyed object sits between the two live ones, so the pass must skip it without an
    // error and go on to the last.
    activator->objectsToActivate = {a, gone, b};
    engine::Destroy(gone);
    StepUntilGameTime(2.0);
    Leave(platform);  // a second announcement 1 s after the first
    StepUntilGameTime(2.9);
    EXPECT_FALSE(a->activeSelf());
    StepUntilGameTime(3.05);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    // Switched off again so that the second pass has something visible to do.
    a->SetActive(false);
    StepUntilGameTime(4.05);
    EXPECT_TRUE(a->activeSelf());  // the second pass, 2 s after the second announcement
    EXPECT_TRUE(log.Errors().empty());
}

class PlayCounter : public engine::Behaviour {
public:
    int plays = 0;
    void OnEnable() override { UIEventsPublisher::OnPlayEvent.Subscribe({this, &PlayCounter::Played}); }
    void OnDisable() override {
        UIEventsPublisher::OnPlayEvent.Unsubscribe({this, &PlayCounter::Played});
    }
    void Played() { ++plays; }
};

TEST_F(TakeOffTest, PlayOnStartRunsTheLevelAndThePlayListenersOnce) {
    GameObject* scripts = Create("LevelScripts");
    scripts->AddComponent<UIEventsPublisher>();
    auto* counter = scripts->AddComponent<PlayCounter>();
    auto* starter = scripts->AddComponent<StartLevelController>();
    starter->playOnStart = true;
    // No one calls PublishPlay here: with playOnStart the starter raises Play itself, and the
    // counter shows it does so once.
    Step(1);
    EXPECT_TRUE(starter->levelStarted());
    EXPECT_EQ(counter->plays, 1);
    EXPECT_FALSE(UIEventsPublisher::OnPlayEvent.Count() > 1);  // the starter is not subscribed
}

TEST_F(TakeOffTest, WithoutPlayTheLevelWaits) {
    GameObject* scripts = Create("LevelScripts");
    // Hides the fixture's take-off publisher of the same name inside this test.
    auto* publisher = scripts->AddComponent<UIEventsPublisher>();
    auto* starter = scripts->AddComponent<StartLevelController>();
    StepSeconds(5);
    EXPECT_FALSE(starter->levelStarted());
    publisher->PublishPlay();
    // Checked with no step in between: the level starts within the Play call.
    EXPECT_TRUE(starter->levelStarted());
}

// The hold keeps the aircraft's controls off until Play, whether it starts before or after the
// level starter; a level that plays on start is not held at all.
TEST_F(TakeOffTest, TheHoldKeepsTheAircraftStillUntilPlay) {
    struct Case {
        bool playOnStart;
        bool holdFirst;  // the hold's component comes before the starter's
    };
    for (Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "playOnStart " << c.playOnStart << ", hold first "
                                        << c.holdFirst);
        GameObject* aircraft = Create("Held aircraft");
        aircraft->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        auto* flight = aircraft->AddComponent<AeroplaneController>();
        auto* controls = aircraft->AddComponent<AirplaneUserControl>();
        // An aircraft destroyed before the first step stays in the hold's list, so both holding
        // and releasing have to pass over its dead entry.
        GameObject* gone = Create("Gone aircraft");
        auto* goneControls = gone->AddComponent<AirplaneUserControl>();
        GameObject* scripts = Create("Scripts");
        auto* publisher = scripts->AddComponent<UIEventsPublisher>();
        HoldUntilPlay* hold = c.holdFirst ? scripts->AddComponent<HoldUntilPlay>() : nullptr;
        // The order in which the two components are added is what holdFirst varies. The hold has
        // to reach the same state whether the starter is already there or comes after it.
        scripts->AddComponent<StartLevelController>()->playOnStart = c.playOnStart;
        if (!hold) hold = scripts->AddComponent<HoldUntilPlay>();
        hold->aircraft = {controls, goneControls};
        engine().world().Destroy(gone);

        // Long enough for enabled controls to open the throttle, so a throttle still at 0 shows
        // that the hold worked.
        StepSeconds(2);
        EXPECT_EQ(hold->holding(), !c.playOnStart);
        EXPECT_EQ(controls->enabled(), c.playOnStart);
        EXPECT_EQ(flight->Throttle() > 0, c.playOnStart);
        if (!c.playOnStart) {
            publisher->PublishPlay();
            EXPECT_FALSE(hold->holding());
            EXPECT_TRUE(controls->enabled());
            StepSeconds(1);
            EXPECT_GT(flight->Throttle(), 0);
            // Switched off by something other than the hold, which let go at the first Play. A
            // hold that still listened would switch the controls back on at the next one.
            controls->SetEnabled(false);
            publisher->PublishPlay();
            EXPECT_FALSE(controls->enabled()) << "a second Play is not the hold's any more";
        }
        // Leaving out the first letter matches both "Error" and "error".
        EXPECT_FALSE(log.Contains("rror")) << log.Lines().back();
        for (GameObject* object : {aircraft, scripts})
            engine().world().Destroy(object);
        // Lets the destruction take effect, so that this round's hold and starter don't hear the
        // next round's Play.
        Step();
    }
}

}  // namespace
