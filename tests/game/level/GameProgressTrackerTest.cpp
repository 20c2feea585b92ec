// The level progress tracker while a level is flown: the level start, pickups into the totals
// and the score, the pickup counter, the first-time tutorial, the controls panel and lives.

#include "tests/game/level/LevelFixture.h"

#include "game/level/FuelController.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

#include <gmock/gmock.h>

using namespace Skylark;
using testing::ElementsAre;
using testing_support::PickupSpec;

namespace {

// Flies small levels built from lists of pickups and checks the tracker through the hub's fields,
// the widget texts and the log. Level start reads the stored totals into the hub and clears the
// flags of the last level; pickups then raise the running values, and reaching the start total
// opens the end popup. Other parts talk to the tracker through flags on the hub, which it picks up
// in a later frame, so those tests set a flag and then step. Tests that are not about the tutorial
// mark it as seen before the level starts, because that is when the tracker decides whether to
// show it.
class GameProgressTrackerTest : public testing_support::LevelFixture {
protected:
    // Reads the tracker's field by its text name, so renaming the field breaks the tests at run
    // time and not at compile time. The same goes for the collected count below.
    int Life() { return GetField(*tracker(), "life").get<int>(); }
    int Collected() { return GetField(*tracker(), "_numPickupsCollected").get<int>(); }
    std::vector<bool> LifeIcons() { return {Active("Life1"), Active("Life2"), Active("Life3")}; }
    engine::Graphic* CounterGraphic(const std::string& name) {
        return Named(name)->GetComponent<engine::Graphic>();
    }
};

// Counts the failures the fuel model raises, as the level-fail controller would hear them.
class FailureListener : public engine::Behaviour {
public:
    std::vector<int> causes;
    // The event belongs to the class and outlives a single level, so the subscription made here
    // has to be taken back with the same object and method in OnDisable. Otherwise the event would
    // keep pointing at a listener that is gone.
    void OnEnable() override {
        FuelController::OnFuelEmptyEvent.Subscribe({this, &FailureListener::Failed});
    }
    void OnDisable() override {
        FuelController::OnFuelEmptyEvent.Unsubscribe({this, &FailureListener::Failed});
    }
    // Notes the cause as it stands while the event is being raised, so the cause must be written
    // to the hub before the event goes out.
    void Failed() { causes.push_back(MainManager::Instance()->iGameOverType); }
};

TEST_F(GameProgressTrackerTest, LevelStartClearsTheFlagsAndShowsTheStoredTotals) {
    MainManager* state = hub();
    // Everything is switched on first, so that a flag the level start forgets stays true and is
    // caught by the matching list below. A new per-level flag belongs in both lists.
    for (bool* flag : {&state->bCrashed, &state->bLostLife, &state->bGrantRevive, &state->bDoPause,
                       &state->bPaused, &state->bRevived, &state->bFailed, &state->bGameOver,
                       &state->bGiveLife, &state->bReset, &state->bInfo})
        *flag = true;
    state->iCurrentScore = 700;
    state->iGameOverType = 1;
    StoreTotals(10, 2, 1000);
    TutorialSeen();
    // Each entry is a pickup's type, optionally followed by whether it starts active. The fourth
    // one here is inactive, so the total shown is 3.
    StartLevel({{0}, {1}, {2}, {0, false}});

    for (bool flag : {state->bCrashed, state->bLostLife, state->bGrantRevive, state->bDoPause,
                      state->bPaused, state->bRevived, state->bFailed, state->bGameOver,
                      state->bGiveLife, state->bReset, state->bInfo})
        EXPECT_FALSE(flag);
    EXPECT_EQ(state->iCurrentScore, 0);
    EXPECT_EQ(state->iGameOverType, 1);  // every failure writes it anew
    EXPECT_EQ(state->iTotalStar, 10);
    EXPECT_EQ(state->iTotalDiamond, 2);
    EXPECT_EQ(state->iTotalScore, 1000);
    EXPECT_EQ(TextOf("Stars"), "10");
    EXPECT_EQ(TextOf("Diamonds"), "2");
    EXPECT_EQ(Life(), 3);
    EXPECT_THAT(LifeIcons(), ElementsAre(true, true, true));
    // Found by name; the inactive pickup is not in the total.
    EXPECT_EQ(TextOf("PickupsTotal"), "3");
    EXPECT_TRUE(Active("ControlsBack"));
    EXPECT_FALSE(Active("ControlsDone"));
    EXPECT_EQ(GetField(*tracker(), "m_MainManager").get<std::string>(), "Main Manager");
}

TEST_F(GameProgressTrackerTest, OnlyTheSelectedAircraftIsShown) {
    struct Case {
        int selected;
        int shownPlane;  // 0: none
    };
    // The stored index counts from 0 and the planes from 1, so index 3 shows Plane4. Indexes
    // outside 0 to 4, such as 7 and -1, show no plane and must not fail.
    const Case cases[] = {{0, 1}, {1, 2}, {3, 4}, {4, 5}, {7, 0}, {-1, 0}};
    TutorialSeen();
    for (const Case& c : cases) {
        engine::Prefs::SetInt("SELECTED_CAR", c.selected);
        StartLevel({{0}});
        EXPECT_EQ(hub()->iSelectedCar, c.selected);
        for (int plane = 1; plane <= 5; ++plane)
            EXPECT_EQ(Active("Plane" + std::to_string(plane)), plane == c.shownPlane)
                << "SELECTED_CAR " << c.selected << ", plane" << plane;
    }
}

TEST_F(GameProgressTrackerTest, CollectingEveryPickupCompletesTheLevelWhateverTheTypes) {
    TutorialSeen();
    // Types 2 and 5 add neither stars nor diamonds, yet they count toward completion like the
    // others: five pickups, so the popup is due at the fifth.
    StartLevel({{0}, {1}, {2}, {5}, {0}});
    std::vector<std::string> shown;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(log.Count("ShowEndPopup: "), 0) << "before pickup " << i;
        Collect(Pickup(i));
        shown.push_back(TextOf("PickupsCurrent"));
        Step(1);
    }
    EXPECT_THAT(shown, ElementsAre("1", "2", "3", "4", "5"));
    EXPECT_THAT(LinesStartingWith("RegisterPickup: "),
                ElementsAre("RegisterPickup: 0", "RegisterPickup: 1", "RegisterPickup: 2",
                            "RegisterPickup: 5", "RegisterPickup: 0"));
    EXPECT_EQ(log.Count("ShowEndPopup: True True"), 1);
    // A completed level sets bFailed too, so the flag marks a level that has ended and does not
    // tell a win from a loss.
    EXPECT_TRUE(hub()->bFailed);
    EXPECT_FALSE(engine::FindObjectOfType<FuelController>()->enabled());
}

TEST_F(GameProgressTrackerTest, FlyingThroughEveryPickupCompletesTheLevel) {
    // Three trigger spheres on the aircraft's path, and one beside it.
    engine::Json objects = engine::Json::array();
    // A ring's radius of 1.5 and the hull's 0.5 let them touch within 2 units. The first three lie
    // on the aircraft's line, while the fourth is 8 units to the side and out of reach.
    const float positions[][3] = {{0, 0, 10}, {0, 0, 20}, {0, 0, 30}, {8, 0, 20}};
    for (int i = 0; i < 4; ++i) {
        engine::Json sphere = {{"type", "PickupSphere"}, {"pickup_type", i == 1 ? 1 : 0}};
        engine::Json trigger = {{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 1.5}};
        engine::Json ring =
            Object(200 + i, "Ring " + std::to_string(i), engine::Json::array({sphere, trigger}));
        ring["position"] = {positions[i][0], positions[i][1], positions[i][2]};
        objects.push_back(ring);
    }
    engine::Json body = {{"type", "Rigidbody"}, {"useGravity", false}};
    engine::Json hull = {{"type", "SphereCollider"}, {"radius", 0.5}};
    objects.push_back(Object(300, "Flying Aircraft", engine::Json::array({body, hull})));
    TutorialSeen();
    StartLevel({}, objects);
    ASSERT_EQ(TextOf("PickupsTotal"), "4");
    // At 20 units a second, two seconds carry the aircraft about 40 units, past the rings at 10,
    // 20 and 30.
    Named("Flying Aircraft")->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 20});
    StepSeconds(2);
    EXPECT_EQ(TextOf("PickupsCurrent"), "3");
    // Two stars at 100 and one diamond at 500 make 700.
    EXPECT_EQ(hub()->iCurrentScore, 700);
    EXPECT_EQ(log.Count("ShowEndPopup: "), 0);
    // The one beside the path is flown through on the way back.
    auto* aircraft = Named("Flying Aircraft")->GetComponent<engine::Rigidbody>();
    // Starts beyond the missed ring and on its line, so flying back from z 40 meets it at z 20
    // after about a second.
    aircraft->SetPosition({8, 0, 40});
    aircraft->SetVelocity({0, 0, -20});
    StepSeconds(2);
    EXPECT_EQ(log.Count("ShowEndPopup: True True"), 1);
    EXPECT_EQ(log.Count("RegisterPickup: "), 4);
}

// A star adds 1 to its total and 100 to the score; a diamond adds 1 and 500. The score therefore
// reads 100 and then 600.
TEST_F(GameProgressTrackerTest, StarsAndDiamondsRaiseTheTotalsAndTheScore) {
    StoreTotals(10, 0, 0);
    TutorialSeen();
    StartLevel({{0}, {1}, {0}});
    Collect(Pickup(0));
    EXPECT_EQ(TextOf("Stars"), "11");
    EXPECT_EQ(TextOf("Score"), "SCORE: 100");
    Collect(Pickup(1));
    EXPECT_EQ(TextOf("Diamonds"), "1");
    EXPECT_EQ(TextOf("Score"), "SCORE: 600");
    EXPECT_EQ(hub()->iTotalStar, 11);
    EXPECT_EQ(hub()->iTotalDiamond, 1);
    EXPECT_EQ(hub()->iCurrentScore, 600);
    // Running totals only: nothing is stored before the end popup.
    EXPECT_EQ(Stored("TOTAL_STAR"), 10);
}

TEST_F(GameProgressTrackerTest, APickupOfAnotherTypeOnlyRefuelsAndCounts) {
    StoreTotals(4, 3, 900);
    TutorialSeen();
    StartLevel({{2}, {0}});
    auto* fuelModel = engine::FindObjectOfType<FuelController>();
    // Starts at half a tank so the refill of 0.25 is visible as 0.75 and is not hidden by a full
    // tank.
    SetField(*fuelModel, "fuelAmount", 0.5f);
    Collect(Pickup(0));
    EXPECT_FLOAT_EQ(fuelModel->fuelAmount(), 0.75f);
    EXPECT_EQ(TextOf("PickupsCurrent"), "1");
    EXPECT_EQ(TextOf("Stars"), "4");
    EXPECT_EQ(TextOf("Diamonds"), "3");
    // The score label is still empty because it is written when points are scored, not at level
    // start.
    EXPECT_EQ(TextOf("Score"), "");
    EXPECT_EQ(hub()->iTotalStar, 4);
    EXPECT_EQ(hub()->iTotalDiamond, 3);
    EXPECT_EQ(hub()->iCurrentScore, 0);
}

TEST_F(GameProgressTrackerTest, APickupEnteredTwiceOrByTwoCollidersCountsOnce) {
    TutorialSeen();
    StartLevel({{0}, {0}});
    engine::GameObject* wing = Create("Wing");
    auto* second = wing->AddComponent<engine::SphereCollider>();
    Collect(Pickup(0));
    // Calls the trigger directly with another collider and without a frame in between, so the
    // pickup has to refuse the second entry by itself. The Collect after the step covers a repeat
    // in a later frame.
    Pickup(0)->GetComponent<PickupSphere>()->OnTriggerEnter(*second);
    Step(1);
    Collect(Pickup(0));
    EXPECT_EQ(Collected(), 1);
    EXPECT_EQ(log.Count("RegisterPickup: "), 1);
    EXPECT_EQ(hub()->iTotalStar, 1);
    EXPECT_EQ(log.Count("ShowEndPopup: "), 0);
}

TEST_F(GameProgressTrackerTest, PickupsSwitchedOnLaterCountTowardTheStartTotal) {
    TutorialSeen();
    StartLevel({{0}, {0, false}, {1}});
    // The total is fixed at level start from the active pickups, here 2. Switching on a third
    // later does not raise it, so any two collected pickups complete the level.
    ASSERT_EQ(TextOf("PickupsTotal"), "2");
    Pickup(1)->SetActive(true);
    Collect(Pickup(1));
    EXPECT_EQ(log.Count("ShowEndPopup: "), 0);
    Collect(Pickup(0));
    EXPECT_EQ(log.Count("ShowEndPopup: True True"), 1);
    // The one left over changes nothing once the level is complete.
    Collect(Pickup(2));
    EXPECT_EQ(log.Count("ShowEndPopup: "), 1);
    // The leftover pickup is still counted, giving 3 against a total of 2, but the popup must not
    // open again.
    EXPECT_EQ(Collected(), 3);
}

TEST_F(GameProgressTrackerTest, ALevelWithoutActivePickupsCompletesOnTheFirstLaterOne) {
    TutorialSeen();
    StartLevel({{1, false}, {0, false}});
    EXPECT_EQ(TextOf("PickupsTotal"), "0");
    // With a total of 0, the count equals the total from the start. Nothing happens, because
    // completion is judged when a pickup is registered and not in every frame.
    StepSeconds(3);
    EXPECT_EQ(log.Count("ShowEndPopup: "), 0);
    Pickup(0)->SetActive(true);
    Collect(Pickup(0));
    // One collected against a total of 0 still completes the level, so the comparison has to
    // accept a count above the total.
    EXPECT_EQ(log.Count("ShowEndPopup: True True"), 1);
}

TEST_F(GameProgressTrackerTest, TheCounterFadesInOnTheFirstCollectionOnly) {
    TutorialSeen();
    StartLevel({{0}, {0}, {0}});
    const char* widgets[] = {"PickupIcon", "PickupsCurrent", "PickupsTotal"};
    for (const char* name : widgets)
        EXPECT_FALSE(CounterGraphic(name)->enabled()) << name;
    Collect(Pickup(0));
    for (const char* name : widgets) {
        EXPECT_TRUE(CounterGraphic(name)->enabled()) << name;
        // The widgets are switched on at once but start fully transparent, so the fade begins from
        // nothing instead of flashing.
        EXPECT_FLOAT_EQ(CounterGraphic(name)->drawnAlpha(), 0.0f) << name;
    }
    StepSeconds(2.5);
    float halfway = CounterGraphic("PickupsCurrent")->drawnAlpha();
    // Half the opacity after 2.5 seconds means a fade of about 5 seconds. The tolerance allows for
    // the frame in which it began.
    EXPECT_NEAR(halfway, 0.5f, 0.05f);
    Collect(Pickup(1));
    // A second pickup must not restart the fade: the alpha stays where it was, and 5.5 seconds
    // after the first pickup it has reached 1.
    EXPECT_FLOAT_EQ(CounterGraphic("PickupsCurrent")->drawnAlpha(), halfway);
    StepSeconds(3);
    for (const char* name : widgets)
        EXPECT_FLOAT_EQ(CounterGraphic(name)->drawnAlpha(), 1.0f) << name;
}

TEST_F(GameProgressTrackerTest, TheCounterFadeWaitsWhileTimeStandsStill) {
    TutorialSeen();
    StartLevel({{0}, {0}});
    Collect(Pickup(0));
    // The fade runs on game time, so three real seconds at a time scale of 0 leave it at its first
    // value.
    engine::Time::SetTimeScale(0);
    StepSeconds(3);
    EXPECT_FLOAT_EQ(CounterGraphic("PickupIcon")->drawnAlpha(), 0.0f);
}

TEST_F(GameProgressTrackerTest, TheTutorialShowsOnceAfterASecondAndHidesAfterFive) {
    StartLevel({{0}});
    EXPECT_EQ(Stored("TUTORIAL"), 1);  // stored at once, before it shows
    // The times are taken just before and after each change: shown at about 1 second, hidden about
    // 5 seconds later, at 6.
    StepUntilGameTime(0.9);
    EXPECT_FALSE(hub()->bInfo);
    StepUntilGameTime(1.1);
    EXPECT_TRUE(hub()->bInfo);
    EXPECT_TRUE(Active("InfoPopup"));
    StepUntilGameTime(5.9);
    EXPECT_TRUE(hub()->bInfo);
    StepUntilGameTime(6.2);
    EXPECT_FALSE(hub()->bInfo);
    EXPECT_FALSE(Active("InfoPopup"));

    LoadLevel("Level1");
    // Eight seconds would cover both the showing and the hiding if the tutorial were scheduled
    // again.
    StepSeconds(8);
    EXPECT_FALSE(Active("InfoPopup"));
    // A new run of the game on the same store shows it no more.
    Restart({});
    StartLevel({{0}});
    StepSeconds(2);
    EXPECT_FALSE(hub()->bInfo);
    EXPECT_FALSE(Active("InfoPopup"));
}

TEST_F(GameProgressTrackerTest, LeavingBeforeTheTutorialShowsStillCountsAsOffered) {
    StartLevel({{0}});
    StepSeconds(0.5);
    // Leaves at half a second, before the popup is due. The tutorial was already stored as seen,
    // so coming back does not offer it again.
    engine().scenes().LoadNow("Menu");
    StepSeconds(2);
    LoadLevel("Level1");
    StepSeconds(2);
    EXPECT_FALSE(hub()->bInfo);
}

TEST_F(GameProgressTrackerTest, HidingTheTutorialEarlyLeavesTheScheduledHideWithNothingToDo) {
    StartLevel({{0}});
    StepUntilGameTime(3);
    ASSERT_TRUE(hub()->bInfo);
    tracker()->HideTutorial();
    EXPECT_FALSE(hub()->bInfo);
    EXPECT_FALSE(Active("InfoPopup"));
    // The popup's own object was switched on again by hand: the scheduled hide leaves it be.
    Named("InfoPopup")->SetActive(true);
    // Runs past the hide due at about 6 seconds. It goes by bInfo, which the early hide has
    // cleared, and so leaves the object active.
    StepUntilGameTime(7);
    EXPECT_FALSE(hub()->bInfo);
    EXPECT_TRUE(Active("InfoPopup"));
}

TEST_F(GameProgressTrackerTest, TheControlsPanelStopsTimeUntilItIsDone) {
    TutorialSeen();
    StartLevel({{0}});
    tracker()->ShowControls();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Active("Controls"));
    EXPECT_TRUE(Active("ControlsDone"));
    EXPECT_FALSE(Active("ControlsBack"));
    double frozen = engine().clock().time();
    StepSeconds(2);
    // StepSeconds goes by real time, so frames keep running here while the game clock must not
    // move at all.
    EXPECT_DOUBLE_EQ(engine().clock().time(), frozen);
    tracker()->HideControls();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Active("Controls"));
    EXPECT_FALSE(Active("ControlsDone"));
    EXPECT_TRUE(Active("ControlsBack"));
}

TEST_F(GameProgressTrackerTest, TheThirdLostLifeFailsTheLevelAndAReviveGivesOneLife) {
    TutorialSeen();
    StartLevel({{0}, {0}});
    auto* failures = Named("LevelScripts")->AddComponent<FailureListener>();
    const std::vector<bool> iconsAfter[] = {
        {true, true, false}, {true, false, false}, {false, false, false}};
    for (int lost = 1; lost <= 3; ++lost) {
        // One raised flag costs one life, and the tracker lowers it once handled. Two losses
        // therefore need two raises with a frame between them.
        hub()->bLostLife = true;
        Step(1);
        EXPECT_EQ(Life(), 3 - lost);
        EXPECT_EQ(LifeIcons(), iconsAfter[lost - 1]) << "after " << lost << " lost";
        EXPECT_FALSE(hub()->bLostLife);
        // The third loss is left out because the failure may be heard in the same frame or the
        // next, depending on which script updates first. The step after the loop covers both.
        if (lost < 3) {
            EXPECT_TRUE(failures->causes.empty()) << "after " << lost << " lost";
        }
    }
    // The fuel model turns the game over into the level's failure, with the lives as cause.
    Step(1);
    EXPECT_THAT(failures->causes, ElementsAre(1));
    EXPECT_FALSE(hub()->bGameOver);
    hub()->bGiveLife = true;
    Step(1);
    EXPECT_EQ(Life(), 1);
    EXPECT_THAT(LifeIcons(), ElementsAre(true, false, false));
    EXPECT_FALSE(hub()->bGiveLife);
}

TEST_F(GameProgressTrackerTest, ALifeLostAfterTheLevelEndedWaitsUntilTheNextLevel) {
    TutorialSeen();
    StartLevel({{0}});
    hub()->bFailed = true;
    hub()->bLostLife = true;
    Step(3);
    EXPECT_EQ(Life(), 3);
    // Once bFailed is set the tracker leaves the request standing instead of taking a life. The
    // next level start clears it, so it costs nothing there either.
    EXPECT_TRUE(hub()->bLostLife);
    LoadLevel("Level1");
    EXPECT_FALSE(hub()->bLostLife);
    EXPECT_EQ(Life(), 3);
}

TEST_F(GameProgressTrackerTest, ALevelLeftMidFlightRestartsFromTheStoredTotals) {
    StoreTotals(10, 2, 1000);
    TutorialSeen();
    StartLevel({{0}, {1}, {0}});
    Collect(Pickup(0));
    Collect(Pickup(1));
    // The hub outlives the level, so these flags and the raised totals would carry over if the new
    // start did not reset them.
    hub()->bLostLife = true;
    hub()->bCrashed = true;
    hub()->bReset = true;
    LoadLevel("Level1");
    EXPECT_EQ(hub()->iTotalStar, 10);
    EXPECT_EQ(hub()->iTotalDiamond, 2);
    EXPECT_EQ(hub()->iCurrentScore, 0);
    EXPECT_FALSE(hub()->bLostLife || hub()->bCrashed || hub()->bReset);
    EXPECT_EQ(Collected(), 0);
    // The new level counts its own pickups, once.
    Collect(Pickup(0));
    // The log spans both levels: two pickups before the reload and one after. A pickup handled
    // twice in the new level would make it 4.
    EXPECT_EQ(log.Count("RegisterPickup: "), 3);
    EXPECT_EQ(TextOf("PickupsCurrent"), "1");
}

}  // namespace
