// Canvas-group fades in real time and the cross-fade between two screens built on them: pace,
// completion, the game paused, a fade taken over by a newer one, and the screen switched off
// under the button that started the cross-fade.

#include "tests/support/GameTest.h"

#include "game/presentation/CrossFadeCanvasGroups.h"
#include "game/presentation/Fader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"

using engine::CanvasGroup;
using engine::GameObject;

namespace {

class FadeHost : public engine::Behaviour {};

class FaderTest : public testing_support::GameTest {
protected:
    CanvasGroup* MakeGroup(const std::string& name, float alpha, GameObject* parent = nullptr) {
        GameObject* object = Create(name);
        if (parent) object->transform().SetParent(&parent->transform(), false);
        auto* group = object->AddComponent<CanvasGroup>();
        group->alpha = alpha;
        return group;
    }
    FadeHost* MakeHost() { return Create("Host")->AddComponent<FadeHost>(); }
};

struct TimeScaleCase {
    const char* name;
    float timeScale;
};

class FaderPaceTest : public FaderTest, public testing::WithParamInterface<TimeScaleCase> {};

// Speed 0.7 takes 1/0.7 = 1.43 s from hidden to shown, the same while the game is paused.
TEST_P(FaderPaceTest, SpeedPointSevenShowsAGroupInAboutOnePointFourThreeSeconds) {
    engine::Time::SetTimeScale(GetParam().timeScale);
    CanvasGroup* group = MakeGroup("Play Button", 0);
    int completed = 0;
    Fader::FadeAlpha(*MakeHost(), group, true, 0.7f, [&] { ++completed; });
    StepSeconds(0.5);
    EXPECT_NEAR(group->alpha, 0.35f, 1e-4);
    StepSeconds(0.9);  // 1.4 s
    EXPECT_NEAR(group->alpha, 0.98f, 1e-4);
    EXPECT_EQ(completed, 0);
    StepSeconds(0.05);  // 1.45 s
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(completed, 1);
    StepSeconds(1);
    EXPECT_EQ(completed, 1);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, FaderPaceTest,
                         testing::Values(TimeScaleCase{"Running", 1},
                                         TimeScaleCase{"SlowMotion", 0.2f},
                                         TimeScaleCase{"Paused", 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(FaderTest, FadingOutStopsAtZero) {
    CanvasGroup* group = MakeGroup("Panel", 1);
    bool completed = false;
    Fader::FadeAlpha(*MakeHost(), group, false, 1.5f, [&] { completed = true; });
    StepSeconds(0.5);
    EXPECT_NEAR(group->alpha, 0.25f, 1e-4);
    StepSeconds(0.25);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_TRUE(completed);
}

// A group already where the fade would take it completes at once.
TEST_F(FaderTest, AGroupAlreadyThereCompletesAtOnce) {
    CanvasGroup* group = MakeGroup("Panel", 1);
    bool completed = false;
    Fader::FadeAlpha(*MakeHost(), group, true, 1, [&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(group->alpha, 1.0f);
}

TEST_F(FaderTest, AGroupOnAnInactiveObjectIsLeftAlone) {
    CanvasGroup* group = MakeGroup("Hidden Panel", 0);
    group->gameObject().SetActive(false);
    bool completed = false;
    Fader::FadeAlpha(*MakeHost(), group, true, 1, [&] { completed = true; });
    group->gameObject().SetActive(true);
    StepSeconds(2);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(log.Errors().empty());
}

// Only the group's own object counts: a group under an inactive parent still fades (on a host
// that is active), and shows once its parent is switched on.
TEST_F(FaderTest, AGroupUnderAnInactiveParentStillFades) {
    GameObject* menu = Create("Menu");
    CanvasGroup* group = MakeGroup("Button", 0, menu);
    menu->SetActive(false);
    Fader::FadeAlpha(*MakeHost(), group, true, 2);
    StepSeconds(0.6);
    EXPECT_EQ(group->alpha, 1.0f);
}

// A fade-out asked for while a fade-in runs takes over: the two do not stall against each
// other, and the fade-in neither brings the group back nor reports completion.
TEST_F(FaderTest, ANewFadeOfAGroupTakesOverFromTheRunningOne) {
    CanvasGroup* group = MakeGroup("Gauge", 0);
    FadeHost* host = MakeHost();
    std::vector<std::string> completed;
    Fader::FadeAlpha(*host, group, true, 1, [&] { completed.push_back("in"); });
    StepSeconds(0.5);
    Fader::FadeAlpha(*host, group, false, 1, [&] { completed.push_back("out"); });
    StepSeconds(0.25);
    EXPECT_NEAR(group->alpha, 0.25f, 1e-4);
    StepSeconds(2);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(completed, std::vector<std::string>{"out"});

    // Once it has ended, a fade on another host runs as usual.
    Fader::FadeAlpha(*MakeHost(), group, true, 1, [&] { completed.push_back("again"); });
    StepSeconds(1.1);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(completed, (std::vector<std::string>{"out", "again"}));
}

// The fade ends with its host, or with its group, and never completes then.
TEST_F(FaderTest, AFadeEndsQuietlyWhenItsHostOrItsGroupGoes) {
    CanvasGroup* kept = MakeGroup("Kept", 0);
    CanvasGroup* removed = MakeGroup("Removed", 0);
    FadeHost* doomedHost = MakeHost();
    int completed = 0;
    Fader::FadeAlpha(*doomedHost, kept, true, 1, [&] { ++completed; });
    Fader::FadeAlpha(*MakeHost(), removed, true, 1, [&] { ++completed; });
    StepSeconds(0.5);
    engine::Destroy(&doomedHost->gameObject());
    engine::Destroy(&removed->gameObject());
    StepSeconds(1);
    EXPECT_NEAR(kept->alpha, 0.5f, 0.02f);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(log.Errors().empty());
}

// The routine form, started by the caller on its own component.
TEST_F(FaderTest, TheRoutineRunsOnTheCallersComponent) {
    CanvasGroup* group = MakeGroup("Panel", 0);
    FadeHost* host = MakeHost();
    host->StartRoutine(Fader::FadeAlpha(group, true, 4));
    StepSeconds(0.3);
    EXPECT_EQ(group->alpha, 1.0f);
}

// --- Cross-fades ---

struct CrossFadeCase {
    const char* name;
    bool buttonOnTheScreenBeingLeft;
    float startAlpha;                 // of the screen being left
    bool newScreenParentOff = false;  // shown later, when its parent is switched on
};

class CrossFadeTest : public FaderTest, public testing::WithParamInterface<CrossFadeCase> {};

// Exactly one screen is left on: the old one faded out and switched off, the new one shown and
// pressable; also when the button sits on the old screen, which goes off under it, when that
// screen was still half faded in, and when the new one's parent is still off.
TEST_P(CrossFadeTest, LeavesTheNewScreenShownAndTheOldOneOff) {
    CanvasGroup* from = MakeGroup("Controls", GetParam().startAlpha);
    CanvasGroup* to = MakeGroup("Main Menu", 0.6f);
    to->interactable = false;
    to->gameObject().SetActive(false);
    GameObject* parent = Create("Panels");
    to->transform().SetParent(&parent->transform(), false);
    parent->SetActive(!GetParam().newScreenParentOff);
    GameObject* button = Create("Back");
    if (GetParam().buttonOnTheScreenBeingLeft)
        button->transform().SetParent(&from->gameObject().transform(), false);
    auto* crossFade = button->AddComponent<CrossFadeCanvasGroups>();
    crossFade->fromGroup = from;
    crossFade->toGroup = to;

    crossFade->Activate();
    EXPECT_TRUE(to->gameObject().activeSelf());
    EXPECT_EQ(to->alpha, 0.0f);
    EXPECT_TRUE(to->interactable);
    EXPECT_FALSE(from->interactable);
    StepSeconds(0.5);
    EXPECT_NEAR(to->alpha, 0.5f, 1e-4);
    EXPECT_TRUE(from->gameObject().activeSelf() || GetParam().startAlpha <= 0.5f);

    StepSeconds(0.6);
    EXPECT_EQ(from->alpha, 0.0f);
    EXPECT_FALSE(from->gameObject().activeSelf());
    EXPECT_EQ(to->alpha, 1.0f);
    EXPECT_TRUE(to->gameObject().activeSelf());
    EXPECT_TRUE(to->interactable);
    EXPECT_TRUE(log.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Layouts, CrossFadeTest,
                         testing::Values(CrossFadeCase{"ButtonElsewhere", false, 1},
                                         CrossFadeCase{"ButtonOnTheOldScreen", true, 1},
                                         CrossFadeCase{"OldScreenHalfShown", true, 0.4f},
                                         CrossFadeCase{"NewScreensParentOff", false, 1, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(FaderTest, ACrossFadeAtSpeedTwoTakesHalfASecond) {
    CanvasGroup* from = MakeGroup("A", 1);
    CanvasGroup* to = MakeGroup("B", 0);
    auto* crossFade = Create("Button")->AddComponent<CrossFadeCanvasGroups>();
    crossFade->fromGroup = from;
    crossFade->toGroup = to;
    crossFade->speed = 2;
    crossFade->Activate();
    StepSeconds(0.55);
    EXPECT_FALSE(from->gameObject().activeSelf());
    EXPECT_EQ(to->alpha, 1.0f);
}

}  // namespace
