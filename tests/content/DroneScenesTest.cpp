// The drone's scenes as shipped: each set loads cleanly with what a drone scene needs, W flies
// its drone forward, Escape and the on-screen button lead back to the menu, a level's leftover
// flags do not hold the drone, and the drone pilot crosses each room and back touching nothing.

#include "tests/content/FlowFixture.h"

#include "game/core/MainManager.h"
#include "game/drone/CameraScript.h"
#include "game/drone/DroneMovementScript.h"
#include "game/drone/ElisaScript.h"
#include "game/presentation/SceneTransition.h"
#include "game/tools/DronePilot.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/PointLight.h"
#include "engine/ui/BackAction.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchStick.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace testing_support;
using engine::KeyCode;

namespace {

// These tests load the shipped drone scenes, advance simulated time frame by frame, feed keys,
// touches and gyro through the runtime's input, and then read the scene's objects back. Checks
// that hold for every set are parameterised over this list. Those about one scene, such as the
// stereo view, name it themselves. Every test loads its scene and steps at least one frame before
// it looks anything up. Motion is judged by position or velocity after a fixed stretch of time, so
// the thresholds depend on the drone's speed and on how long each test steps.
const std::vector<std::string> kDroneScenes = {"Office", "Supermarket", "Warehouse", "_Drone_VR"};

// GoogleTest asks for parameter names without underscores, so the one scene that has them is
// respelled; the others pass through unchanged and must stay unique.
std::string TestName(const testing::TestParamInfo<std::string>& info) {
    return info.param == "_Drone_VR" ? std::string("DroneVR") : info.param;
}

class DroneSceneTest : public FlowFixture, public testing::WithParamInterface<std::string> {
protected:
    // Each test of this fixture calls this first, since the three pointers below are null until
    // then. It returns void because ASSERT_NE needs that. Script and body may still come back null
    // here; the first test asserts both.
    void Load() {
        LoadLevel(GetParam());
        Step();
        drone = engine::GameObject::Find("Drone");
        ASSERT_NE(drone, nullptr);
        script = drone->GetComponent<DroneMovementScript>();
        body = drone->GetComponent<engine::Rigidbody>();
    }
    // Where the drone's nose points across the floor, in degrees from +z toward +x.
    float Facing() const {
        // With x as the first argument, the angle grows from +z toward +x: a forward of (1, 0, 0)
        // gives atan2(1, 0), which is 90 degrees, and (0, 0, 1) gives 0. The result lies between
        // -180 and 180.
        engine::Vector3 forward = drone->transform().forward();
        return std::atan2(forward.x, forward.z) * engine::Mathf::Rad2Deg;
    }
    engine::GameObject* drone = nullptr;
    DroneMovementScript* script = nullptr;
    engine::Rigidbody* body = nullptr;
};

TEST_P(DroneSceneTest, LoadsCleanlyWithEverythingADroneSceneNeeds) {
    Load();
    StepSeconds(1);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_TRUE(drone->CompareTag("Player"));
    // ASSERT rather than EXPECT, because script and body are dereferenced further down.
    ASSERT_NE(script, nullptr);
    ASSERT_NE(body, nullptr);
    EXPECT_NE(drone->GetComponent<ElisaScript>(), nullptr);
    EXPECT_NE(GetField(*script, "droneSound"), nullptr) << "the hum is wired";
    EXPECT_NE(script->droneObject.get(), nullptr);
    EXPECT_NE(script->animatedObject.get(), nullptr);
    EXPECT_EQ(engine::FindObjectsOfType<CameraScript>().size(), 1u);
    // The upper bound ties the set to the renderer's limit: a set with more lamps than kMaxLights
    // fails here. The check below sets the lower bound.
    EXPECT_LE(engine::PointLight::allLights().size(),
              static_cast<size_t>(engine::PointLight::kMaxLights))
        << "every lamp is drawn from anywhere";
    EXPECT_GE(engine::PointLight::allLights().size(), 10u) << "a room lit by its lamps";
    auto* back = At("DroneControls/Back");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetComponent<SceneTransition>()->scene, "Menu");
    auto* backAction = At("DroneControls")->GetComponent<engine::BackAction>();
    ASSERT_NE(backAction, nullptr);
    EXPECT_TRUE(backAction->ListensTo(KeyCode::Escape));
    EXPECT_TRUE(backAction->ListensTo(KeyCode::PadBack));
    EXPECT_FALSE(backAction->ListensTo(KeyCode::PadB)) << "the controller's B twirls the drone";
    // Hovering where it was put, turned as the scene's heading says.
    EXPECT_LT(glm::length(body->velocity()), 0.05f);
    float offset = DroneMovementScript::SceneHeadingOffset(GetParam());
    // DeltaAngle takes the difference the short way round, so a heading of -90 matches an offset
    // of 270, which a plain subtraction would put 360 degrees apart.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(Facing(), offset), 0.0f, 0.01f);
}

// W flies the drone ahead, wherever the scene points it.
TEST_P(DroneSceneTest, WFliesTheDroneForward) {
    Load();
    StepSeconds(0.5);
    // Position and heading are taken before the key goes down, so the distance flown is measured
    // along the direction the drone had at the start.
    engine::Vector3 start = drone->transform().position();
    engine::Vector3 ahead = drone->transform().forward();
    runtime->input().KeyDown(KeyCode::W);
    StepSeconds(1.5);
    engine::Vector3 moved = drone->transform().position() - start;
    // Projecting onto the drone's own heading lets one threshold serve sets that face different
    // ways. Covering 6 units in 1.5 seconds means an average above 4 units a second, so a drone
    // that merely drifts does not pass.
    EXPECT_GT(glm::dot(moved, ahead), 6.0f) << engine::ToString(moved);
    EXPECT_LT(std::fabs(moved.y), 0.3f) << "level flight";
}

TEST_P(DroneSceneTest, EscapeFadesBackToTheMenu) {
    Load();
    StepSeconds(0.5);
    runtime->input().KeyDown(KeyCode::Escape);
    Step();
    // The fade has to exist one frame after the key press. Checking only the final scene would
    // also accept a hard cut to the menu.
    EXPECT_NE(engine::GameObject::Find("Screen Fade"), nullptr) << "through the colour fade";
    runtime->input().KeyUp(KeyCode::Escape);
    StepSeconds(1.5);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Menu");
}

// Each of the three tests above runs once per scene, so adding a name to kDroneScenes extends them
// all, and the build list test as well.
INSTANTIATE_TEST_SUITE_P(Scenes, DroneSceneTest, testing::ValuesIn(kDroneScenes), TestName);

class DroneSceneFlowTest : public FlowFixture {};

TEST_F(DroneSceneFlowTest, TheScenesComeAfterTheLevelsInTheBuildList) {
    const std::vector<std::string>& scenes = engine().scenes().content().scenes();
    // Gives a scene's index in the build list, or the list's size when the name is missing.
    auto at = [&scenes](const std::string& name) {
        return std::find(scenes.begin(), scenes.end(), name) - scenes.begin();
    };
    for (const std::string& name : kDroneScenes) {
        // This has to come before the order check: a missing scene gets the list's size as its
        // index, which is larger than Level3's and would pass as coming after it. If Level3 itself
        // were missing, the order check fails, because no index exceeds the size.
        ASSERT_LT(at(name), static_cast<long>(scenes.size())) << name;
        EXPECT_GT(at(name), at("Level3")) << name;
    }
}

TEST_F(DroneSceneFlowTest, TheOnScreenStickAndButtonsCarryTheDronesNames) {
    LoadLevel("Office");
    Step();
    auto* stick = At("DroneControls/Touch/Stick")->GetComponent<engine::TouchStick>();
    EXPECT_EQ(stick->horizontalAxisName, "Horizontal");
    EXPECT_EQ(stick->verticalAxisName, "Vertical");
    std::vector<std::string> buttons;
    for (auto* button : engine::FindObjectsOfType<engine::TouchButton>())
        buttons.push_back(button->buttonName);
    // The match is exact in number but not in order: a fifth button fails, while the order in
    // which the objects are found does not matter.
    EXPECT_THAT(buttons, testing::UnorderedElementsAre("Button up", "Button down", "Button left",
                                                       "Button right"));
}

TEST_F(DroneSceneFlowTest, TheOnScreenBackButtonLeadsToTheMenu) {
    LoadLevel("Warehouse");
    StepSeconds(0.5);
    // Tap presses and releases at the centre of the button's screen rectangle, so this goes
    // through touch routing rather than calling the transition directly.
    Tap("DroneControls/Back");
    StepSeconds(1.5);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Menu");
}

// The stereo scene: two eyes side by side, each with its effects, looking where the rig looks.
TEST_F(DroneSceneFlowTest, TheStereoSceneDrawsTwoEyesSideBySide) {
    LoadLevel("_Drone_VR");
    StepSeconds(1);
    std::vector<engine::Camera*> eyes = engine::Camera::allCameras();
    ASSERT_EQ(eyes.size(), 2u);
    // Sorting by the left edge of the viewport makes eyes[0] the left half, whatever order
    // allCameras returns.
    std::sort(eyes.begin(), eyes.end(), [](auto* a, auto* b) { return a->rect.x < b->rect.x; });
    EXPECT_EQ(eyes[0]->rect, engine::Vector4(0, 0, 0.5f, 1));
    EXPECT_EQ(eyes[1]->rect, engine::Vector4(0.5f, 0, 0.5f, 1));
    float apart = glm::distance(eyes[0]->transform().position(), eyes[1]->transform().position());
    EXPECT_NEAR(apart, 0.064f, 1e-4f);
    EXPECT_FALSE(Shown("DroneControls/Touch")) << "no touch controls in a headset";
    runtime->input().SetGyro({0, 0.5f, 0});
    StepSeconds(1);
    engine::Vector3 look = eyes[0]->transform().forward();
    // One second at 0.5 radians a second is about 28.6 degrees, inside the accepted band of -30.9
    // to -27.9. The bearing is measured from +z, so a turn to the left comes out negative.
    EXPECT_NEAR(std::atan2(look.x, look.z) * engine::Mathf::Rad2Deg, -29.4f, 1.5f)
        << "the head turned left at half a radian a second";
}

struct BankCase {
    KeyCode key;
    float side;  // +1: the drone slides to its right
    // Without a sign, because the angle between two directions has none; side carries the
    // direction.
    float lean;  // degrees of the model's up from the vertical
};

class DroneBankTest : public FlowFixture, public testing::WithParamInterface<BankCase> {};

// What the player sees of a slide on the shipped drone: the model leans into it, and the
// passage keys bank it further through the animation.
TEST_P(DroneBankTest, TheModelLeansIntoTheSlideAndThePassageBanksFurther) {
    LoadLevel("Office");
    StepSeconds(0.5);
    engine::GameObject* drone = engine::GameObject::Find("Drone");
    engine::GameObject* animated = At("Drone/Model/Animated");
    ASSERT_NE(animated, nullptr);
    runtime->input().KeyDown(GetParam().key);
    StepSeconds(0.6);
    engine::Vector3 up = animated->transform().up();
    EXPECT_NEAR(engine::Angle(up, engine::Vec3::up), GetParam().lean, 1.0f);
    // The angle above cannot tell left from right, so this checks the sign. With the drone's right
    // level, a lean of 20 degrees that way gives sin 20, about 0.34, and 35 degrees gives about
    // 0.57; leaning the wrong way makes the product negative.
    EXPECT_GT(GetParam().side * glm::dot(up, drone->transform().right()), 0.2f)
        << "leaning the way it slides";
    EXPECT_GT(GetParam().side * glm::dot(drone->GetComponent<engine::Rigidbody>()->velocity(),
                                         drone->transform().right()),
              2.0f);
    runtime->input().KeyUp(GetParam().key);
    StepSeconds(1.5);
    EXPECT_NEAR(engine::Angle(animated->transform().up(), engine::Vec3::up), 0.0f, 0.5f)
        << "level again";
}

// A and D slide with the plain lean, Q and E with the deeper one. The key's name becomes the
// test's name, so each key can appear only once.
INSTANTIATE_TEST_SUITE_P(Keys, DroneBankTest,
                         testing::Values(BankCase{KeyCode::A, -1, 20}, BankCase{KeyCode::D, 1, 20},
                                         BankCase{KeyCode::Q, -1, 35}, BankCase{KeyCode::E, 1, 35}),
                         [](const testing::TestParamInfo<BankCase>& info) {
                             return std::string(engine::KeyName(info.param.key));
                         });

// The twirl keys spin the shipped model round once while the heading jumps.
TEST_F(DroneSceneFlowTest, TheTwirlKeysSpinTheModelRound) {
    LoadLevel("Supermarket");
    StepSeconds(0.5);
    engine::GameObject* animated = At("Drone/Model/Animated");
    ASSERT_NE(animated, nullptr);
    for (KeyCode key : {KeyCode::U, KeyCode::O}) {
        // Taken afresh for each key, so the second spin is compared with the pose the first one
        // left. The rotation is local, which keeps the drone's own change of heading out of the
        // measurement.
        engine::Quaternion rest = animated->transform().localRotation();
        runtime->input().KeyDown(key);
        StepSeconds(0.25);
        // A full turn ends in the pose it began with, so the last check alone would also pass if
        // nothing had moved. This one, taken mid-spin, shows that the model really turned.
        EXPECT_GT(engine::Angle(animated->transform().localRotation(), rest), 120.0f)
            << "half way through the spin";
        runtime->input().KeyUp(key);
        StepSeconds(0.5);
        EXPECT_LT(engine::Angle(animated->transform().localRotation(), rest), 0.5f)
            << "round once and still";
    }
}

struct Leftover {
    const char* name;
    // A plain function pointer, so the lambdas given below must not capture anything.
    void (*set)(MainManager&);
};

class LeftoverFlagsTest : public FlowFixture, public testing::WithParamInterface<Leftover> {};

// A level that ended (completed or failed) or was left during its tutorial leaves its latch in
// the hub; the drone scene clears it and flies.
TEST_P(LeftoverFlagsTest, ADroneSceneAfterALevelStillFlies) {
    LoadLevel("Level1");
    StepSeconds(1);
    // Level1 is loaded first, and the flags are set on the hub while that level is active, just
    // before the change of scene.
    GetParam().set(*MainManager::Instance());
    LoadLevel("Office");
    Step();
    engine::GameObject* drone = engine::GameObject::Find("Drone");
    engine::Vector3 start = drone->transform().position();
    runtime->input().KeyDown(KeyCode::W);
    StepSeconds(1.5);
    EXPECT_GT(drone->transform().position().x - start.x, 6.0f) << "the office's drone faces +x";
    // The hub is fetched again after the load instead of keeping a reference from Level1.
    MainManager& hub = *MainManager::Instance();
    EXPECT_FALSE(hub.bFailed || hub.bInfo || hub.bReset);
}

// Completed and Failed both set bFailed; Failed adds the game-over flag and its type.
INSTANTIATE_TEST_SUITE_P(
    Levels, LeftoverFlagsTest,
    testing::Values(Leftover{"Completed", [](MainManager& hub) { hub.bFailed = true; }},
                    Leftover{"Failed",
                             [](MainManager& hub) {
                                 hub.bFailed = true;
                                 hub.bGameOver = true;
                                 hub.iGameOverType = 1;
                             }},
                    Leftover{"InTheTutorial", [](MainManager& hub) { hub.bInfo = true; }}),
    [](const testing::TestParamInfo<Leftover>& info) { return std::string(info.param.name); });

// The drone pilot flies as a player: across the room along its route and back, touching nothing.
class DroneFlightTest : public FlowFixture, public testing::WithParamInterface<std::string> {};

TEST_P(DroneFlightTest, ThePilotCrossesTheRoomAndBackTouchingNothing) {
    LoadLevel(GetParam());
    Step();
    auto* pilot = engine::GameObject::Find("Drone")->GetComponent<Skylark::DronePilot>();
    ASSERT_NE(pilot, nullptr);
    ASSERT_GE(pilot->route.size(), 2u);
    pilot->SetEnabled(true);
    // At most 2700 frames of a thirtieth of a second, which is 90 simulated seconds; the loop ends
    // sooner once the pilot reports.
    for (int frame = 0; frame < 90 * 30 && !pilot->reported(); ++frame)
        Step(1, 1.0 / 30);
    ASSERT_TRUE(pilot->reported()) << "still flying after 90 s";
    // Reporting alone is not enough: every point of the route has to be reached, with no touches
    // on the way.
    EXPECT_EQ(pilot->pointsReached(), static_cast<int>(pilot->route.size()));
    EXPECT_EQ(pilot->touches(), 0);
    EXPECT_TRUE(log.Contains("touched nothing"));
    engine::Vector3 last = pilot->route.back();
    EXPECT_LT(glm::distance(engine::GameObject::Find("Drone")->transform().position(), last), 1.5f);
}

// The stereo scene is not flown here. With no naming function, GoogleTest numbers these tests 0 to
// 2.
INSTANTIATE_TEST_SUITE_P(Sets, DroneFlightTest,
                         testing::Values("Office", "Supermarket", "Warehouse"));

}  // namespace
