// The three fuel gauges in a level through the frame loop: hidden until take-off, the full
// image blending away as the fuel drops, the low-fuel blink and its phase over a pause, the
// fades on pause, resume, empty fuel and revive, and each gauge's own way of showing the level.

#include "tests/support/GameTest.h"

#include "game/level/FuelController.h"
#include "game/level/PauseController.h"
#include "game/level/RevivePermissionProvider.h"
#include "game/level/TakeOffPublisher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

#include <cmath>

using engine::GameObject;
using engine::Json;
using Skylark::FuelController;
using Skylark::PauseController;
using Skylark::TakeOffPublisher;

namespace {

constexpr int kGauge = 4, kLow = 5, kFull = 6, kNeedle = 7;

Json Object(int id, const std::string& name, Json components) {
    return {{"id", id}, {"name", name}, {"components", components}};
}
Json Widget(int id, const std::string& name) {
    return Object(
        id, name,
        Json::array({{{"type", "RectTransform"}},
                     {{"type", "Image"}, {"imageType", "Filled"}, {"color", {1, 0, 0, 1}}}}));
}

// A level with a fuel model that holds its level (a test sets it), the take-off detector, the
// pause controller, a free revive and the gauge of the given type.
Json GaugeLevel(const std::string& gaugeType, bool withFuelModel = true, Json gaugeFields = {}) {
    Json gauge = {{"type", gaugeType}, {"barFuelFull", kFull}, {"barFuelLow", kLow}};
    if (gaugeType == "FuelProgressBarDial") gauge["dialHand"] = kNeedle;
    for (auto& [key, value] : gaugeFields.items())
        gauge[key] = value;
    Json components = Json::array({{{"type", "RectTransform"}}, {{"type", "CanvasGroup"}}});
    if (gaugeType == "FuelProgressBarRect")
        components.push_back(
            {{"type", "Slider"},
             {"fillRect", kFull},
             {"onValueChanged", Json::array({{{"target", kGauge},
                                              {"component", "FuelProgressBarRect"},
                                              {"method", "HandleSliderValueChanged"}}})}});
    components.push_back(gauge);
    Json gaugeObject = Object(kGauge, "Fuel Gauge", components);
    gaugeObject["children"] =
        Json::array({Widget(kLow, "Low"), Widget(kFull, "Full"), Widget(kNeedle, "Needle")});
    Json hud = Object(3, "HUD", Json::array({{{"type", "Canvas"}}}));
    hud["children"] = Json::array({gaugeObject});

    Json scripts =
        Json::array({{{"type", "PauseController"}},
                     {{"type", "RevivePermissionProvider"}, {"bypassAdsProvider", true}}});
    if (withFuelModel) scripts.push_back({{"type", "FuelController"}, {"consumptionRate", 0}});
    return {
        {"objects",
         Json::array({Object(1, "LevelScripts", scripts),
                      Object(2, "Aircraft", Json::array({{{"type", "TakeOffPublisher"}}})), hud})}};
}

class FuelGaugeFixture : public testing_support::GameTest {
protected:
    void LoadLevel(const std::string& gaugeType, bool withFuelModel = true, Json fields = {}) {
        gaugeType_ = gaugeType;
        LoadSceneText(GaugeLevel(gaugeType, withFuelModel, fields).dump());
        Step();
        fuel = engine::FindObjectOfType<FuelController>();
        pause = engine::FindObjectOfType<PauseController>();
    }
    void TakeOff() { StepUntilGameTime(2.1); }  // announced at 1 s, faded in over 1 s

    GameObject* Named(const std::string& name) {
        for (const auto& object : engine().world().objects())
            if (object->name() == name && !object->IsDestroyRequested()) return object.get();
        return nullptr;
    }
    engine::Component& gauge() {
        for (const auto& component : Named("Fuel Gauge")->components())
            if (component->typeName() == gaugeType_) return *component;
        throw std::runtime_error("no gauge");
    }
    float GaugeAlpha() { return Named("Fuel Gauge")->GetComponent<engine::CanvasGroup>()->alpha; }
    engine::Image* Image(const std::string& name) {
        return Named(name)->GetComponent<engine::Image>();
    }
    float FullImageAlpha() { return Image("Full")->color.a; }
    void SetFuel(float amount) { SetField(*fuel, "fuelAmount", amount); }
    bool Blinking() { return GetField(gauge(), "_isBlinking").get<bool>(); }
    float BlinkStart() { return GetField(gauge(), "_blinkStartTime").get<float>(); }
    // What the blink shows at the current game time.
    float BlinkAlpha() {
        float since = engine::Time::time() - BlinkStart();
        return engine::Mathf::Clamp01(std::cos(since * 10) * 0.5f + 0.75f);
    }

    FuelController* fuel = nullptr;
    PauseController* pause = nullptr;

private:
    std::string gaugeType_;
};

struct GaugeCase {
    const char* type;
};

class FuelGaugeTest : public FuelGaugeFixture, public testing::WithParamInterface<GaugeCase> {
protected:
    void LoadLevel() { FuelGaugeFixture::LoadLevel(GetParam().type); }
};

TEST_P(FuelGaugeTest, IsHiddenUntilTakeOffThenFadesInOverASecond) {
    LoadLevel();
    EXPECT_EQ(fuel->fuelAmount(), 1.0f);
    EXPECT_EQ(GaugeAlpha(), 0.0f);
    StepUntilGameTime(0.95);
    EXPECT_EQ(GaugeAlpha(), 0.0f);
    StepUntilGameTime(1.52);
    EXPECT_NEAR(GaugeAlpha(), 0.5f, 0.02f);
    StepUntilGameTime(2.1);
    EXPECT_EQ(GaugeAlpha(), 1.0f);
}

struct BlendCase {
    float fuel;
    float fullImageAlpha;
};

// The full image fades between 0.5 and 0.2; above 0.5 its colour is left as it is.
TEST_P(FuelGaugeTest, TheFullImageBlendsAwayBetweenHalfAndOneFifth) {
    LoadLevel();
    TakeOff();
    for (BlendCase c : {BlendCase{0.8f, 1}, BlendCase{0.5f, 1}, BlendCase{0.35f, 0.5f},
                        BlendCase{0.26f, 0.2f}, BlendCase{0.2f, 0}, BlendCase{0.1f, 0}}) {
        SetFuel(c.fuel);
        Step();
        EXPECT_NEAR(FullImageAlpha(), c.fullImageAlpha, 1e-4) << "fuel " << c.fuel;
    }
    EXPECT_EQ(Image("Full")->color.r, 1.0f);  // white, whatever the artwork's tint
    EXPECT_EQ(Image("Low")->color.a, 1.0f);
}

// A pickup from 0.3 to 0.55 leaves the full image as it was at 0.3.
TEST_P(FuelGaugeTest, ARefuelAboveTheBlendKeepsTheLastBlend) {
    LoadLevel();
    TakeOff();
    SetFuel(0.3f);
    Step();
    SetFuel(0.55f);
    Step(5);
    EXPECT_NEAR(FullImageAlpha(), 1.0f / 3.0f, 1e-4);
}

TEST_P(FuelGaugeTest, BlinksBelowAQuarterAndStopsAtOnceAfterAPickup) {
    LoadLevel();
    TakeOff();
    SetFuel(0.24f);
    Step();
    ASSERT_TRUE(Blinking());
    EXPECT_FLOAT_EQ(BlinkStart(), engine::Time::time());
    EXPECT_EQ(GaugeAlpha(), 1.0f);  // starts shown
    float lowest = 1;
    for (int frame = 0; frame < 38; ++frame) {  // one period: 2 pi / 10 s
        Step();
        EXPECT_NEAR(GaugeAlpha(), BlinkAlpha(), 1e-5);
        lowest = std::min(lowest, GaugeAlpha());
    }
    EXPECT_NEAR(lowest, 0.25f, 0.01f);

    SetFuel(0.49f);  // a pickup
    Step();
    EXPECT_FALSE(Blinking());
    EXPECT_EQ(GaugeAlpha(), 1.0f);
    Step(20);
    EXPECT_EQ(GaugeAlpha(), 1.0f);
}

// Game time stands still while paused, so the blink carries on from where it was.
TEST_P(FuelGaugeTest, APauseWhileLowFadesTheGaugeOutAndTheBlinkKeepsItsPhase) {
    LoadLevel();
    TakeOff();
    SetFuel(0.24f);
    Step(10);
    float blinkStart = BlinkStart();
    float gameTimeAtPause = engine::Time::time();

    pause->Pause();
    StepSeconds(0.5);
    EXPECT_NEAR(GaugeAlpha(), BlinkAlpha() - 0.5f, 0.02f);
    StepSeconds(0.6);
    EXPECT_EQ(GaugeAlpha(), 0.0f);
    EXPECT_TRUE(Blinking());
    EXPECT_EQ(engine::Time::time(), gameTimeAtPause);

    pause->Unpause();
    StepSeconds(1.5);
    EXPECT_EQ(BlinkStart(), blinkStart);
    EXPECT_NEAR(engine::Time::time() - gameTimeAtPause, 1.5f, 0.02f);
    EXPECT_NEAR(GaugeAlpha(), BlinkAlpha(), 1e-5);
}

// The failure stops time; the gauge fades out and comes back with a granted revive.
TEST_P(FuelGaugeTest, EmptyFuelFadesItOutAndARevivedFlightFadesItIn) {
    LoadLevel();
    TakeOff();
    SetFuel(0);
    Step();
    engine::Time::SetTimeScale(0);  // as the level-fail slow motion ends
    StepSeconds(1.1);
    EXPECT_EQ(GaugeAlpha(), 0.0f);

    engine::FindObjectOfType<Skylark::RevivePermissionProvider>()->RequestRevive();
    engine::Time::SetTimeScale(1);
    Step();
    EXPECT_EQ(fuel->fuelAmount(), 0.5f);
    StepSeconds(1.1);
    EXPECT_EQ(GaugeAlpha(), 1.0f);
    EXPECT_FALSE(Blinking());
}

// A pause right after take-off, while the gauge still fades in: the fade-out wins, and after
// the resume the gauge is shown for good.
TEST_P(FuelGaugeTest, APauseDuringTheTakeOffFadeLeavesTheGaugeShownAfterTheResume) {
    LoadLevel();
    StepUntilGameTime(1.5);
    pause->Pause();
    StepSeconds(1);
    EXPECT_EQ(GaugeAlpha(), 0.0f);
    pause->Unpause();
    StepSeconds(1.1);
    EXPECT_EQ(GaugeAlpha(), 1.0f);
    StepSeconds(2);
    EXPECT_EQ(GaugeAlpha(), 1.0f);
}

TEST_P(FuelGaugeTest, WithoutAFuelModelItReportsItAndSwitchesOff) {
    FuelGaugeFixture::LoadLevel(GetParam().type, false);
    EXPECT_TRUE(log.Contains("FuelController not found."));
    EXPECT_FALSE(gauge().enabled());
    EXPECT_EQ(GaugeAlpha(), 1.0f);  // untouched
    EXPECT_EQ(TakeOffPublisher::OnTakeOffEvent.Count(), 0u);
    EXPECT_EQ(PauseController::OnPauseEvent.Count(), 0u);
    EXPECT_EQ(PauseController::OnUnPauseEvent.Count(), 0u);
    EXPECT_EQ(FuelController::OnFuelEmptyEvent.Count(), 0u);
}

// Switched off, it no longer hears the level: no fade at take-off.
TEST_P(FuelGaugeTest, ASwitchedOffGaugeLetsGoOfEveryChannel) {
    LoadLevel();
    size_t takeOffListeners = TakeOffPublisher::OnTakeOffEvent.Count();
    size_t reviveListeners = Skylark::RevivePermissionProvider::OnReviveGranted.Count();
    gauge().SetEnabled(false);
    EXPECT_EQ(TakeOffPublisher::OnTakeOffEvent.Count(), takeOffListeners - 1);
    EXPECT_EQ(Skylark::RevivePermissionProvider::OnReviveGranted.Count(), reviveListeners - 1);
    EXPECT_EQ(PauseController::OnPauseEvent.Count(), 0u);
    EXPECT_EQ(PauseController::OnUnPauseEvent.Count(), 0u);
    EXPECT_EQ(FuelController::OnFuelEmptyEvent.Count(), 0u);
    TakeOff();
    EXPECT_EQ(GaugeAlpha(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Gauges, FuelGaugeTest,
                         testing::Values(GaugeCase{"FuelProgressBarCircle"},
                                         GaugeCase{"FuelProgressBarDial"},
                                         GaugeCase{"FuelProgressBarRect"}),
                         [](const auto& info) { return std::string(info.param.type); });

// --- Each gauge's own display ---

TEST_F(FuelGaugeFixture, TheRingFillsBothImagesWithTheFuel) {
    LoadLevel("FuelProgressBarCircle");
    SetFuel(0.7f);
    Step();
    EXPECT_FLOAT_EQ(Image("Full")->fillAmount(), 0.7f);
    EXPECT_FLOAT_EQ(Image("Low")->fillAmount(), 0.7f);
    EXPECT_EQ(Named("Full")->transform().localScale(), (engine::Vector3{1, 1, 1}));
}

TEST_F(FuelGaugeFixture, TheRingCanShrinkBothImagesInstead) {
    LoadLevel("FuelProgressBarCircle", true, {{"decreaseByScaling", true}});
    SetFuel(0.7f);
    Step();
    for (const char* image : {"Full", "Low"}) {
        EXPECT_EQ(Named(image)->transform().localScale(), (engine::Vector3{0.7f, 0.7f, 1}));
        EXPECT_EQ(Image(image)->fillAmount(), 1.0f);
    }
}

struct NeedleCase {
    float fuel;
    float degrees;
};

TEST_F(FuelGaugeFixture, TheDialsNeedleTurnsFromPlusNinetyEmptyToMinusNinetyFull) {
    LoadLevel("FuelProgressBarDial");
    for (NeedleCase c :
         {NeedleCase{0, 90}, NeedleCase{0.25f, 45}, NeedleCase{0.5f, 0}, NeedleCase{1, -90}}) {
        SetFuel(c.fuel);
        Step();
        engine::Quaternion expected = engine::AngleAxis(c.degrees, engine::Vec3::forward);
        engine::Quaternion needle = Named("Needle")->transform().rotation();
        EXPECT_NEAR(std::abs(glm::dot(needle, expected)), 1.0f, 1e-5) << "fuel " << c.fuel;
    }
    // A quarter turn each way: the needle's up points sideways, one way at empty and the other
    // way at full.
    SetFuel(0);
    Step();
    engine::Vector3 upWhenEmpty = Named("Needle")->transform().rotation() * engine::Vec3::up;
    SetFuel(1);
    Step();
    engine::Vector3 upWhenFull = Named("Needle")->transform().rotation() * engine::Vec3::up;
    EXPECT_NEAR(upWhenEmpty.y, 0, 1e-5);
    EXPECT_NEAR(upWhenEmpty.x, -upWhenFull.x, 1e-5);
    EXPECT_NEAR(std::abs(upWhenEmpty.x), 1, 1e-5);
    EXPECT_EQ(Image("Full")->fillAmount(), 1.0f);  // the images show no level
}

TEST_F(FuelGaugeFixture, TheBarsSliderShowsTheFuelAndTheLowImageCoversTheFill) {
    LoadLevel("FuelProgressBarRect");
    SetFuel(0.35f);
    Step();
    EXPECT_FLOAT_EQ(Named("Fuel Gauge")->GetComponent<engine::Slider>()->value(), 0.35f);
    auto* full = Named("Full")->GetComponent<engine::RectTransform>();
    auto* low = Named("Low")->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(full->anchorMax.x, 0.35f);
    EXPECT_EQ(low->anchorMax, full->anchorMax);
    EXPECT_NEAR(FullImageAlpha(), 0.5f, 1e-4);
}

}  // namespace
