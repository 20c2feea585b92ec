// The animation state machine through the frame loop: playing and cross-fading by name,
// states that run out into the next, transitions on bool parameters, and simple motions.

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Drives an animator through engine frames and compares the state names, state times, blend
// progress and transform it reports with hand-worked values. A test describes its states with
// State, hands them to AddAnimator, which returns an animator already in its first state, then
// calls Play, CrossFade or SetBool and steps the clock. Bad names given in code or content are
// checked through the shared log, a nameless state through an exception. The panel cases bypass
// the clock and call Advance directly, and the last two tests load the animator from a JSON scene
// instead of AddAnimator.
class AnimatorTest : public testing_support::EngineTest {
protected:
    // Runs before each test body, so the animator type is registered before AddComponent asks for
    // it and before a scene file names it.
    AnimatorTest() { RegisterAnimTypes(engine->types()); }

    // Built the way content declares one: fields first, then switched on.
    Animator* AddAnimator(std::vector<AnimatorState> states,
                          std::vector<AnimatorTransition> transitions = {},
                          std::vector<std::string> parameters = {}) {
        GameObject* object = Create("Animated");
        object->SetActive(false);
        auto* animator = object->AddComponent<Animator>();
        animator->states = std::move(states);
        animator->transitions = std::move(transitions);
        animator->parameters = std::move(parameters);
        // Activation is what enters the first state and checks the declared names. Tests read both
        // right after this returns, without a step, so the lists must be filled by now.
        object->SetActive(true);
        return animator;
    }

    // Leaves the motion fields at their defaults, which do not move the object; motion tests set
    // them on the returned value. With no duration and no next, the state stays current until
    // something else moves the animator on.
    static AnimatorState State(std::string name, float duration = 0, std::string next = "") {
        AnimatorState state;
        state.name = std::move(name);
        state.duration = duration;
        state.next = std::move(next);
        return state;
    }
};

TEST_F(AnimatorTest, StartsInTheFirstStateAndPlaysByName) {
    Animator* animator = AddAnimator({State("Idle"), State("Panel Open", 0.5f)});
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->Play("Panel Open");
    EXPECT_EQ(animator->currentStateName(), "Panel Open");
    StepSeconds(0.25);
    // 0.25 s into a state of 0.5 s is 0.5.
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 0.02f);
    animator->Play("Panel Open");
    // Compared exactly, because no frame passes between Play and the check. Play must therefore
    // restart a state that is already current instead of ignoring the call.
    EXPECT_EQ(animator->normalizedTime(), 0) << "playing again starts from the beginning";
}

TEST_F(AnimatorTest, UnknownStateIsAnErrorAndChangesNothing) {
    Animator* animator = AddAnimator({State("Idle")});
    animator->Play("Nowhere");
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_TRUE(log.Contains("no state \"Nowhere\"")) << "the name is in the error";
}

// The steps add up to 0.6 s: Open uses 0.5 s of it and Shown starts with the remaining 0.1 s.
TEST_F(AnimatorTest, AStateWithADurationMovesOnToItsNext) {
    Animator* animator = AddAnimator({State("Open", 0.5f, "Shown"), State("Shown")});
    StepSeconds(0.4);
    EXPECT_EQ(animator->currentStateName(), "Open");
    StepSeconds(0.2);
    EXPECT_EQ(animator->currentStateName(), "Shown");
    EXPECT_NEAR(animator->stateTime(), 0.1f, 0.02f) << "the time past the end carries over";
}

TEST_F(AnimatorTest, AStateWithoutNextHoldsPastItsEnd) {
    Animator* animator = AddAnimator({State("Close", 0.5f)});
    StepSeconds(1.0);
    EXPECT_EQ(animator->currentStateName(), "Close");
    // Normalized time is not clamped at 1: 1.0 s in a 0.5 s state reads 2.
    EXPECT_NEAR(animator->normalizedTime(), 2.0f, 0.05f);
}

TEST_F(AnimatorTest, CrossFadeKeepsTheOldStateUntilTheBlendIsDone) {
    Animator* animator = AddAnimator({State("Idle"), State("Spin")});
    animator->CrossFade("Spin", 0.2f);
    EXPECT_TRUE(animator->isInTransition());
    StepSeconds(0.1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(animator->nextStateName(), "Spin");
    // 0.1 s of a 0.2 s blend. Until the blend ends, the old state is still the current one and the
    // target shows only as the next.
    EXPECT_NEAR(animator->transitionProgress(), 0.5f, 0.05f);
    StepSeconds(0.15);
    EXPECT_EQ(animator->currentStateName(), "Spin");
    EXPECT_FALSE(animator->isInTransition());
    // Counted from the CrossFade call, 0.1 + 0.15 s. Counting from the end of the blend would give
    // 0.05.
    EXPECT_NEAR(animator->stateTime(), 0.25f, 0.02f) << "the new state ran during the blend";
}

// The change is complete when the call returns, with no step needed and no transition left open.
TEST_F(AnimatorTest, ZeroSecondCrossFadeIsPlay) {
    Animator* animator = AddAnimator({State("Idle"), State("Spin")});
    animator->CrossFade("Spin", 0);
    EXPECT_EQ(animator->currentStateName(), "Spin");
    EXPECT_FALSE(animator->isInTransition());
}

// In these cases a move is expected exactly when the value set equals the value waited for.
struct TransitionCase {
    const char* name;
    bool value;    // the value the transition waits for
    bool set;      // the value the test sets
    bool fromAny;  // declared from any state
    bool expectMove;
};

class AnimatorTransitionTest : public AnimatorTest,
                               public testing::WithParamInterface<TransitionCase> {};

TEST_P(AnimatorTransitionTest, FollowsTheParameter) {
    const TransitionCase& c = GetParam();
    // An empty source state means the transition applies from any state. The closing 0 is the
    // blend time, so Twirl is current on the very frame the condition is met.
    AnimatorTransition toTwirl{c.fromAny ? "" : "Idle", "Twirl", "twirl_left", c.value, 0};
    Animator* animator =
        AddAnimator({State("Idle"), State("Twirl", 1.0f, "Idle")}, {toTwirl}, {"twirl_left"});
    // Parameters start false, so without this line the WaitingForFalse case would leave Idle on
    // the first Step and stop at the ASSERT below.
    if (!c.value) animator->SetBool("twirl_left", true);  // a false-waiting one starts unmet
    Step();
    ASSERT_EQ(animator->currentStateName(), "Idle");
    animator->SetBool("twirl_left", c.set);
    EXPECT_EQ(animator->GetBool("twirl_left"), c.set);
    Step();
    EXPECT_EQ(animator->currentStateName(), c.expectMove ? "Twirl" : "Idle");
}

// The case names become part of the test names, where googletest accepts no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, AnimatorTransitionTest,
                         testing::Values(TransitionCase{"TrueSetsItOff", true, true, false, true},
                                         TransitionCase{"FalseDoesNot", true, false, false, false},
                                         TransitionCase{"WaitingForFalse", false, false, false,
                                                        true},
                                         TransitionCase{"FromAnyState", true, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A routine raises the parameter for one frame (true, then false at the end of the frame): the
// animator still sees it.
TEST_F(AnimatorTest, AOneFramePulseIsSeen) {
    AnimatorTransition toTwirl{"Idle", "Twirl", "twirl_right", true, 0};
    Animator* animator =
        AddAnimator({State("Idle"), State("Twirl", 0.5f, "Idle")}, {toTwirl}, {"twirl_right"});
    struct Pulse : Behaviour {
        Ref<Animator> target;
        void Update() override {
            target->SetBool("twirl_right", true);
            StartRoutine(Lower());
            // Raises the pulse once only. The routine started above must still run after the
            // behaviour is disabled, or the parameter would stay true.
            SetEnabled(false);
        }
        Routine Lower() {
            // Resumes once the frame's updates are over, so the animator has to read its
            // parameters between Update and this point.
            co_await EndOfFrame();
            target->SetBool("twirl_right", false);
        }
    };
    engine->types().Add<Pulse>("Pulse");
    Create("Input")->AddComponent<Pulse>()->target = animator;
    Step();
    EXPECT_EQ(animator->currentStateName(), "Twirl");
    EXPECT_FALSE(animator->GetBool("twirl_right"));
    // Longer than the 0.5 s twirl. The parameter is false again by then; were it still true, Idle
    // would lead straight back into Twirl.
    StepSeconds(0.6);
    EXPECT_EQ(animator->currentStateName(), "Idle") << "back once the twirl has run";
}

TEST_F(AnimatorTest, TransitionWithADurationCrossFades) {
    AnimatorTransition toMove{"Idle", "Move", "moving", true, 0.3f};
    Animator* animator = AddAnimator({State("Idle"), State("Move")}, {toMove}, {"moving"});
    animator->SetBool("moving", true);
    Step();
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_EQ(animator->nextStateName(), "Move");
    // The parameter stays true, but the transition leaves only from Idle, so Move is kept once the
    // 0.3 s blend is over.
    StepSeconds(0.35);
    EXPECT_EQ(animator->currentStateName(), "Move");
}

TEST_F(AnimatorTest, UndeclaredParameterIsReportedOnceAndReadsFalse) {
    Animator* animator = AddAnimator({State("Idle")}, {}, {"idle"});
    // The misspelt name is set three times and read once before the errors are counted, so the
    // read must not add a report either.
    for (int i = 0; i < 3; ++i)
        animator->SetBool("idel", true);
    EXPECT_FALSE(animator->GetBool("idel"));
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Contains("no parameter \"idel\""));
}

TEST_F(AnimatorTest, ContentNamingUnknownStatesOrParametersIsReported) {
    // One bad name of each kind: a state's next, a transition's target and a transition's
    // parameter. They are logged on activation, before any of them is used.
    AddAnimator({State("Idle", 1, "Gone")}, {{"Idle", "Missing", "nope", true, 0}});
    EXPECT_TRUE(log.Contains("unknown state \"Gone\""));
    EXPECT_TRUE(log.Contains("\"Missing\""));
    EXPECT_TRUE(log.Contains("undeclared parameter \"nope\""));
}

TEST_F(AnimatorTest, GameTimeDrivesItSoAPauseHoldsIt) {
    Animator* animator = AddAnimator({State("Open", 0.5f, "Shown"), State("Shown")});
    StepSeconds(0.25);
    engine->clock().SetTimeScale(0);
    // On a running clock these 2 s would carry the animator well into Shown; frozen, it stays at
    // 0.25 of 0.5 s.
    StepSeconds(2.0);
    EXPECT_EQ(animator->currentStateName(), "Open");
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 0.02f);
}

TEST_F(AnimatorTest, SpinMotionTurnsTheObjectAboutItsOwnAxis) {
    AnimatorState spin = State("Spin");
    spin.motion = AnimatorMotion::Spin;
    spin.axis = {0, 0, 1};
    spin.amount = 90;  // degrees a second
    Animator* animator = AddAnimator({spin});
    StepSeconds(0.5);
    Vector3 up = animator->transform().up();
    // 90 degrees a second for 0.5 s.
    EXPECT_NEAR(Angle(up, Vec3::up), 45.0f, 1.0f);
    EXPECT_NEAR(up.z, 0, 1e-4f) << "about Z only";
}

// A tilt holds its lean (it does not keep turning like a spin); the cross-fade eases it in and
// back out to the rest pose.
TEST_F(AnimatorTest, TiltMotionHoldsItsLeanAndTheCrossFadeEasesIt) {
    AnimatorState tilt = State("Tilt");
    tilt.motion = AnimatorMotion::Tilt;
    tilt.axis = {0, 0, 1};
    tilt.amount = 30;
    Animator* animator = AddAnimator({State("Still"), tilt});
    animator->CrossFade("Tilt", 0.4f);
    StepSeconds(0.2);
    float midway = Angle(animator->transform().up(), Vec3::up);
    // Half of the 0.4 s blend gives about half of 30 degrees; the wide bounds leave the shape of
    // the easing open.
    EXPECT_GT(midway, 10.0f);
    EXPECT_LT(midway, 20.0f);
    StepSeconds(2.0);
    // Taken as a turning rate, 30 would have reached 66 degrees after 2.2 s.
    EXPECT_NEAR(Angle(animator->transform().up(), Vec3::up), 30.0f, 0.1f) << "held, not spun";
    EXPECT_NEAR(animator->transform().up().z, 0, 1e-4f) << "about Z only";
    animator->CrossFade("Still", 0.4f);
    StepSeconds(0.5);
    EXPECT_NEAR(Angle(animator->transform().up(), Vec3::up), 0.0f, 0.01f) << "back at rest";
}

TEST_F(AnimatorTest, BobMotionBlendsOutInACrossFadeToAStillState) {
    AnimatorState bob = State("Bob");
    bob.motion = AnimatorMotion::Bob;
    bob.amount = 1;
    bob.frequency = 0.25f;  // a quarter wave a second: at 1 s the top of the bob
    Animator* animator = AddAnimator({bob, State("Still")});
    animator->transform().SetLocalPosition({0, 0, 0});
    StepSeconds(1.0);
    EXPECT_NEAR(animator->transform().localPosition().y, 1.0f, 0.02f);
    animator->CrossFade("Still", 0.5f);
    StepSeconds(0.25);
    float midway = animator->transform().localPosition().y;
    // Halfway through the blend about half the bob is left. For a sine, that is 0.5 if the bob is
    // held at its top and about 0.46 if it runs on to 1.25 s, so either passes.
    EXPECT_GT(midway, 0.3f);
    EXPECT_LT(midway, 0.7f);
    StepSeconds(0.3);
    EXPECT_NEAR(animator->transform().localPosition().y, 0.0f, 1e-4f) << "back to its rest pose";
}

struct PanelCase {
    AnimatorMotion motion;
    float overshoot;
    float seconds;  // into the state
    float size;     // times the rest size
};

// A panel of 0.5 s: opening grows it from nothing, with a swell past its size when asked for;
// closing is the way back; either holds once its time is up.
TEST_F(AnimatorTest, PanelMotionsOpenAndCloseAboutTheRestSize) {
    // The sizes fit 1 + (s + 1)u³ + s·u², with s the overshoot and u the elapsed fraction minus 1.
    // At 0.25 s u is -0.5, giving 0.875 without overshoot; at 0.29 s u is -0.42, giving 1.10 with
    // 1.7. Closing mirrors this in time: 0.21 s into Close matches 0.29 s into Open.
    const PanelCase cases[] = {{AnimatorMotion::Open, 0, 0, 0},
                               {AnimatorMotion::Open, 0, 0.25f, 0.875f},
                               {AnimatorMotion::Open, 0, 0.5f, 1},
                               {AnimatorMotion::Open, 0, 2, 1},
                               {AnimatorMotion::Open, 1.7f, 0.29f, 1.10f},
                               {AnimatorMotion::Close, 0, 0, 1},
                               {AnimatorMotion::Close, 0, 0.25f, 0.875f},
                               {AnimatorMotion::Close, 0, 0.5f, 0},
                               {AnimatorMotion::Close, 0, 2, 0},
                               {AnimatorMotion::Close, 1.7f, 0.21f, 1.10f}};
    for (const PanelCase& c : cases) {
        AnimatorState state = State("Panel", 0.5f);
        state.motion = c.motion;
        state.amount = c.overshoot;
        GameObject* panel = Create("Panel");
        panel->SetActive(false);
        // Set while the panel is inactive, so the animator finds the rest size in place when it
        // starts. The unequal axes show that sizes are multiples of it.
        panel->transform().SetLocalScale({2, 2, 1});  // its rest size
        auto* animator = panel->AddComponent<Animator>();
        animator->states = {state};
        panel->SetActive(true);
        // Called directly, so the state time is exactly the case's value, zero included, and not
        // rounded to frames.
        animator->Advance(c.seconds);
        EXPECT_NEAR(animator->transform().localScale().x, 2 * c.size, 0.01f)
            << static_cast<int>(c.motion) << " " << c.overshoot << " at " << c.seconds;
        EXPECT_NEAR(animator->transform().localScale().z, c.size, 0.01f);
    }
}

TEST_F(AnimatorTest, WithoutMotionsItLeavesTheObjectAlone) {
    Animator* animator = AddAnimator({State("Idle"), State("Other")});
    // Moved after the animator has started, so writing back a pose remembered from the start would
    // show up here.
    animator->transform().SetLocalPosition({3, 4, 5});
    animator->Play("Other");
    Step(3);
    EXPECT_EQ(animator->transform().localPosition(), (Vector3{3, 4, 5}));
}

TEST_F(AnimatorTest, SceneFileDeclaresStatesTransitionsAndParameters) {
    // The default state is the second one, which tells it apart from the first-state rule. The
    // second transition omits its source, value and duration, which must come out as any state,
    // true and no blend.
    auto file = WriteFile("Drone.json", R"({"objects": [{"id": 1, "name": "Drone", "components": [
        {"type": "Animator", "defaultState": "Hover",
         "states": [{"name": "Fly"}, {"name": "Hover", "motion": "Bob", "amount": 0.1,
                     "frequency": 0.5, "axis": [0, 1, 0]},
                    {"name": "Twirl", "duration": 0.6, "next": "Hover", "motion": "Spin",
                     "amount": 600, "axis": [0, 0, 1]}],
         "transitions": [{"from": "Hover", "to": "Fly", "parameter": "idle", "value": false,
                          "duration": 0.2},
                         {"to": "Twirl", "parameter": "twirl_left"}],
         "parameters": ["idle", "twirl_left"]}]}]})");
    engine->scenes().LoadFileNow(file);
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();
    auto* animator = GameObject::Find("Drone")->GetComponent<Animator>();
    EXPECT_EQ(animator->currentStateName(), "Hover");
    ASSERT_EQ(animator->states.size(), 3u);
    EXPECT_EQ(animator->states[2].motion, AnimatorMotion::Spin);
    EXPECT_TRUE(animator->transitions[1].from.empty());
    // Hover leaves for Fly while idle is false, as it is at the start. Raising it first keeps that
    // earlier transition from competing with the twirl.
    animator->SetBool("idle", true);
    animator->SetBool("twirl_left", true);
    Step();
    EXPECT_EQ(animator->currentStateName(), "Twirl");
}

TEST_F(AnimatorTest, AStateWithoutANameIsAContentError) {
    auto file = WriteFile("Bad.json", R"({"objects": [{"id": 1, "name": "Thing", "components": [
        {"type": "Animator", "states": [{"duration": 1}]}]}]})");
    // Unlike an unknown name, which is logged, a missing name makes the load itself throw.
    EXPECT_THROW(engine->scenes().LoadFileNow(file), ContentError);
}

}  // namespace
