// Routines and delayed calls in scaled and real time, through the frame loop.

#include "tests/support/EngineTest.h"

#include "engine/core/TypeRegistry.h"

#include <gmock/gmock.h>

using namespace engine;
using testing::ElementsAre;

namespace {

// Starts coroutines and delayed calls on a component, moves the frame loop on by hand and checks
// when each of them continues. The routines of Waiter append to its marks list around their waits,
// so the order of resumption, and for timed waits the frame, can be read from that one list. The
// fixture registers the type, puts a Waiter on a fresh object, and the tests then advance time
// with Step or StepSeconds. A second component with an endless routine serves the cases that end a
// routine from outside.
class Waiter : public Behaviour {
public:
    std::vector<std::string> marks;

    Routine Scaled(double seconds) {
        co_await WaitForSeconds(seconds);
        marks.push_back("scaled " + std::to_string(Time::frameCount()));
    }
    Routine Real(double seconds) {
        co_await WaitForSecondsRealtime(seconds);
        marks.push_back("real " + std::to_string(Time::frameCount()));
    }
    Routine FrameByFrame() {
        marks.push_back("begin");
        co_await NextFrame();
        marks.push_back("next");
        co_await EndOfFrame();
        marks.push_back("end of frame");
    }
    // The routine keeps a reference to the caller's flag, not a copy, so a change made after the
    // start is seen. The variable has to outlive the waiting.
    Routine Until(const bool& flag) {
        co_await WaitUntil([&flag] { return flag; });
        marks.push_back("until");
    }
    Routine Child() {
        marks.push_back("child begins");
        co_await WaitForSeconds(0.5);
        marks.push_back("child ends");
    }
    Routine Parent() {
        marks.push_back("parent begins");
        co_await Child();
        marks.push_back("parent resumes");
    }
    Routine Forever() {
        while (true) {
            co_await NextFrame();
            marks.push_back("tick");
        }
    }

    void TakeOff() { marks.push_back("TakeOff at " + std::to_string(Time::time())); }
    // Invoke finds methods by the name given here; a name that is not registered, such as "Land",
    // is logged as an error.
    static void Reflect(TypeBuilder<Waiter>& type) { type.Method("TakeOff", &Waiter::TakeOff); }
};

class RoutineTest : public testing_support::EngineTest {
protected:
    RoutineTest() {
        engine->types().Add<Waiter>("Waiter");
        waiter = Create("Pilot")->AddComponent<Waiter>();
    }
    Waiter* waiter;
};

TEST_F(RoutineTest, SecondsWaitsEndInTheFrameThatReachesThem) {
    waiter->StartRoutine(waiter->Scaled(1.0));
    waiter->StartRoutine(waiter->Real(0.5));
    StepSeconds(1.0);
    // 1/60 s frames: real time reaches 0.5 s in frame 30, game time 1 s in frame 60.
    EXPECT_THAT(waiter->marks, ElementsAre("real 30", "scaled 60"));
}

TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroRealWaitsDoNot) {
    Time::SetTimeScale(0);
    waiter->StartRoutine(waiter->Scaled(0.1));
    waiter->StartRoutine(waiter->Real(0.1));
    StepSeconds(2.0);
    EXPECT_THAT(waiter->marks, ElementsAre("real 6"));
    Time::SetTimeScale(1);
    // No game time passed in the two frozen seconds, so the scaled wait still has its full 0.1 s
    // ahead and ends only now.
    StepSeconds(0.1);
    EXPECT_EQ(waiter->marks.size(), 2u);
}

TEST_F(RoutineTest, RunsAtOnceThenNextFrameThenEndOfFrame) {
    waiter->StartRoutine(waiter->FrameByFrame());
    EXPECT_THAT(waiter->marks, ElementsAre("begin"));
    // One frame is enough for both waits: the routine resumes for NextFrame and then reaches the
    // end of that same frame.
    Step(1);
    EXPECT_THAT(waiter->marks, ElementsAre("begin", "next", "end of frame"));
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
    bool ready = false;
    waiter->StartRoutine(waiter->Until(ready));
    Step(3);
    EXPECT_TRUE(waiter->marks.empty());
    ready = true;
    Step(1);
    EXPECT_THAT(waiter->marks, ElementsAre("until"));
}

TEST_F(RoutineTest, AwaitingARoutineResumesWhenItEnds) {
    waiter->StartRoutine(waiter->Parent());
    // Child runs up to its first wait inside StartRoutine, before any frame has passed.
    EXPECT_THAT(waiter->marks, ElementsAre("parent begins", "child begins"));
    StepSeconds(0.5);
    EXPECT_THAT(waiter->marks,
                ElementsAre("parent begins", "child begins", "child ends", "parent resumes"));
}

// One way to end a routine from outside. The name becomes part of the test's name, and end is a
// plain function pointer, so its lambdas cannot capture anything.
struct EndCase {
    const char* name;
    void (*end)(Waiter& waiter);
};

// The ticks are counted outside the component, which may be gone.
int ticks = 0;
struct Ticker : Behaviour {
    Routine Forever() {
        while (true) {
            co_await NextFrame();
            ++ticks;
        }
    }
};

class RoutineEndTest : public RoutineTest, public testing::WithParamInterface<EndCase> {};

TEST_P(RoutineEndTest, StopsTheRoutine) {
    // The counter is shared by all the cases, so each run has to start it from zero.
    ticks = 0;
    auto* ticker = waiter->gameObject().AddComponent<Ticker>();
    ticker->StartRoutine(ticker->Forever());
    Step(2);
    ASSERT_EQ(ticks, 2);
    GetParam().end(*waiter);
    // A routine still alive would bring the count to 6 here, and a single late tick would make it
    // 3.
    Step(4);
    EXPECT_EQ(ticks, 2);
    // The routine must also be gone from the scheduler, not merely idle.
    EXPECT_EQ(engine->routines().RunningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RoutineEndTest,
    testing::Values(EndCase{"StopAll",
                            [](Waiter& w) {
                                // Routines belong to the component that started them. The ticker
                                // started this one, not the Waiter passed in, so every component
                                // of the object is told to stop.
                                for (auto& c : w.gameObject().components()) c->StopAllRoutines();
                            }},
                    EndCase{"Deactivated", [](Waiter& w) { w.gameObject().SetActive(false); }},
                    EndCase{"ParentDeactivated",
                            [](Waiter& w) {
                                // The object itself is never switched off here; it becomes
                                // inactive only through its new parent.
                                GameObject* parent = GameObject::Create("Parent");
                                w.gameObject().SetParent(parent);
                                parent->SetActive(false);
                            }},
                    EndCase{"Destroyed", [](Waiter& w) { Destroy(&w.gameObject()); }}),
    [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutines) {
    waiter->StartRoutine(waiter->Forever());
    waiter->SetEnabled(false);
    Step(2);
    EXPECT_EQ(waiter->marks.size(), 2u);
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsDelayedCalls) {
    waiter->Invoke("TakeOff", 0.5f);
    waiter->SetEnabled(false);
    StepSeconds(1);
    EXPECT_THAT(waiter->marks, ElementsAre(testing::StartsWith("TakeOff at ")));
}

TEST_F(RoutineTest, InactiveObjectStartsNoRoutine) {
    waiter->gameObject().SetActive(false);
    // StartRoutine returns 0 when it refuses to start a routine.
    EXPECT_EQ(waiter->StartRoutine(waiter->Forever()), 0u);
    EXPECT_TRUE(log.Contains("not started: the object is inactive"));
}

TEST_F(RoutineTest, InvokeCallsTheMethodByNameInScaledTime) {
    waiter->Invoke("TakeOff", 1.0f);
    Time::SetTimeScale(0);
    StepSeconds(5);
    EXPECT_TRUE(waiter->marks.empty());
    EXPECT_TRUE(waiter->IsInvoking("TakeOff"));
    Time::SetTimeScale(1);
    StepSeconds(1);
    ASSERT_EQ(waiter->marks.size(), 1u);
    // rfind with position 0 tests for a prefix. The recorded time begins with 1.0, not 6, because
    // the five frozen seconds did not count.
    EXPECT_EQ(waiter->marks[0].rfind("TakeOff at 1.0", 0), 0u);
    EXPECT_FALSE(waiter->IsInvoking("TakeOff"));
}

TEST_F(RoutineTest, InvokeOfAnUnknownMethodIsAnError) {
    waiter->Invoke("Land", 0.5f);
    EXPECT_TRUE(log.Contains("Invoke: Waiter has no method \"Land\""));
    EXPECT_FALSE(waiter->IsInvoking("Land"));
}

TEST_F(RoutineTest, InvokeIsCancelledWhenTheComponentIsDestroyed) {
    waiter->Invoke("TakeOff", 0.5f);
    // Only the component is destroyed and its object stays, so the pending call has to be dropped
    // on the component's account.
    Destroy(waiter);
    StepSeconds(1);
    EXPECT_EQ(engine->invokes().PendingCount(), 0u);
    EXPECT_FALSE(log.Contains("TakeOff"));
}

TEST_F(RoutineTest, CancelInvokeByName) {
    waiter->Invoke("TakeOff", 0.5f);
    waiter->CancelInvoke("TakeOff");
    StepSeconds(1);
    EXPECT_TRUE(waiter->marks.empty());
}

}  // namespace
