// Tilt controls or touch sticks during flight: the mode at start, the hand-over order that
// keeps the shared axis names with the shown set, the swap on a tilt change and the swap
// again on Play.

#include "tests/support/GameTest.h"

#include "game/aircraft/AirplaneTouchControl.h"
#include "game/aircraft/ControlsPrefs.h"
#include "game/aircraft/MobileInputUIActivator.h"
#include "game/core/UIEventsPublisher.h"

#include "engine/input/TiltInput.h"
#include "engine/input/VirtualInput.h"

#include <gmock/gmock.h>

using engine::GameObject;
using testing::ElementsAre;

namespace {

// Drives a MobileInputUIActivator with plain objects whose recorders append each switch to one
// shared list, so a test can check both what switched and in which order. MakeScreen builds the
// two sets and the activator, and the first Step lets it apply the stored mode. After that, a mode
// change arrives through ControlsPrefs::SetTiltEnabled or the publisher's PublishPlay, and the
// list is compared straight after the call. The shared-axis test uses a real stick and tilt
// control instead and reads the resulting axis value.
std::vector<std::string> switched;

// Records real changes only: an element already in the wanted state adds no entry, which is why
// several tests expect two entries and not four.
class SwitchRecorder : public engine::Behaviour {
public:
    void OnEnable() override { switched.push_back(gameObject().name() + " on"); }
    void OnDisable() override { switched.push_back(gameObject().name() + " off"); }
};

class MobileInputUIActivatorTest : public testing_support::GameTest {
protected:
    // The list outlives each fixture, so entries left by an earlier test would otherwise show up
    // in the next one.
    MobileInputUIActivatorTest() { switched.clear(); }

    GameObject* Element(const std::string& name, bool active) {
        GameObject* object = Create(name);
        object->AddComponent<SwitchRecorder>();
        object->SetActive(active);
        return object;
    }

    // A flight screen with two tilt elements shown and two touch elements hidden.
    MobileInputUIActivator* MakeScreen() {
        publisher = Create("UI")->AddComponent<UIEventsPublisher>();
        tilt = {Element("Tilt A", true), Element("Tilt B", true)};
        touch = {Element("Touch A", false), Element("Touch B", false)};
        auto* activator = Create("Mobile Input")->AddComponent<MobileInputUIActivator>();
        // The order in these lists is the order the expected entries follow: A before B within
        // each set.
        for (GameObject* object : tilt)
            activator->tiltUIElements.push_back(object);
        for (GameObject* object : touch)
            activator->touchUIElements.push_back(object);
        // Drops whatever building the screen recorded, so the first entries a test sees are the
        // activator's own.
        switched.clear();
        return activator;
    }

    // True for an empty list, as is Hidden, so both mean something only after MakeScreen. A set
    // that is partly shown fails both.
    static bool Shown(const std::vector<GameObject*>& objects) {
        return std::all_of(objects.begin(), objects.end(),
                           [](GameObject* o) { return o->activeSelf(); });
    }
    static bool Hidden(const std::vector<GameObject*>& objects) {
        return std::none_of(objects.begin(), objects.end(),
                            [](GameObject* o) { return o->activeSelf(); });
    }

    UIEventsPublisher* publisher = nullptr;
    std::vector<GameObject*> tilt, touch;
};

// The test stores no preference and expects touch mode, so the tilt set that MakeScreen left shown
// has to go off before the touch set comes on.
TEST_F(MobileInputUIActivatorTest, StartsInTheStoredModeHidingTheOtherSetFirst) {
    MakeScreen();
    Step();
    EXPECT_THAT(switched, ElementsAre("Tilt A off", "Tilt B off", "Touch A on", "Touch B on"));
}

TEST_F(MobileInputUIActivatorTest, StartsInTiltModeWhenTiltIsStored) {
    // Stored before the activator exists, so the mode comes from the start-up read and not from a
    // change event.
    ControlsPrefs::SetTiltEnabled(true);
    auto* activator = MakeScreen();
    // Shown by hand to give the activator something to hide; the tilt set is already up and
    // therefore adds no entries.
    for (GameObject* object : touch)
        object->SetActive(true);
    switched.clear();
    Step();
    EXPECT_THAT(switched, ElementsAre("Touch A off", "Touch B off"));
    EXPECT_TRUE(Shown(tilt));
    EXPECT_TRUE(GetField(*activator, "_isTiltUiMode").get<bool>());
}

TEST_F(MobileInputUIActivatorTest, ATiltChangeSwapsTheSetsAtOnce) {
    MakeScreen();
    Step();
    switched.clear();
    ControlsPrefs::SetTiltEnabled(true);
    // No Step comes before this check: the swap happens inside the SetTiltEnabled call.
    EXPECT_THAT(switched, ElementsAre("Touch A off", "Touch B off", "Tilt A on", "Tilt B on"));
    switched.clear();
    ControlsPrefs::SetTiltEnabled(false);
    EXPECT_THAT(switched, ElementsAre("Tilt A off", "Tilt B off", "Touch A on", "Touch B on"));
}

// The stick and the tilt control both write "Roll"; each unregisters the name when hidden, so
// the set being shown must register it after the other set let it go.
TEST_F(MobileInputUIActivatorTest, TheShownSetOwnsTheSharedAxisName) {
    auto* activator = Create("Mobile Input")->AddComponent<MobileInputUIActivator>();
    GameObject* stick = Create("Stick");
    auto* touchControl = stick->AddComponent<Skylark::AirplaneTouchControl>();
    touchControl->horizontalAxisName = "Roll";
    touchControl->axesToUse = Skylark::AirplaneTouchControl::AxisOption::OnlyHorizontal;
    GameObject* tiltObject = Create("Tilt");
    // Hidden before TiltInput is added, so that it does not claim "Roll" while the stick holds the
    // name.
    tiltObject->SetActive(false);
    tiltObject->AddComponent<engine::TiltInput>()->axisName = "Roll";
    activator->tiltUIElements.push_back(tiltObject);
    activator->touchUIElements.push_back(stick);
    Step();

    // 0.2 rad is 0.2 * 57.296 = 11.459 degrees, and 25 degrees is full tilt, so the axis should
    // read about 0.458.
    runtime->input().SetAcceleration({std::sin(0.2f), -std::cos(0.2f), 0});  // 11.5 degrees
    ControlsPrefs::SetTiltEnabled(true);
    Step();
    EXPECT_NEAR(engine::VirtualInput::GetAxis("Roll"), 11.459f / 25.0f, 1e-3);

    ControlsPrefs::SetTiltEnabled(false);
    // Written after the swap back: the value can be read only if the stick registered "Roll" again
    // once the tilt control had let it go.
    touchControl->UpdateVirtualAxes({-0.5f, 0, 0});
    Step();
    EXPECT_FLOAT_EQ(engine::VirtualInput::GetAxis("Roll"), -0.5f);
}

TEST_F(MobileInputUIActivatorTest, PlayAppliesTheModeAgain) {
    MakeScreen();
    Step();
    // Puts one element of each set in the wrong state; Play must correct just these two.
    tilt[0]->SetActive(true);
    touch[1]->SetActive(false);
    switched.clear();
    publisher->PublishPlay();
    EXPECT_THAT(switched, ElementsAre("Tilt A off", "Touch B on"));
    EXPECT_TRUE(Hidden(tilt));
    EXPECT_TRUE(Shown(touch));
}

TEST_F(MobileInputUIActivatorTest, OnceDisabledItNoLongerFollowsEvenWhenEnabledAgain) {
    auto* activator = MakeScreen();
    Step();
    // Disabling ends the subscriptions, and enabling again does not bring them back, so neither
    // tilt change nor the Play below moves an element.
    activator->SetEnabled(false);
    ControlsPrefs::SetTiltEnabled(true);
    activator->SetEnabled(true);
    Step();
    ControlsPrefs::SetTiltEnabled(true);
    publisher->PublishPlay();
    EXPECT_TRUE(Hidden(tilt));
    EXPECT_TRUE(Shown(touch));
    EXPECT_FALSE(ControlsPrefs::OnTiltEnabledEvent.HasSubscribers());
}

}  // namespace
