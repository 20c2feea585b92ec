// The follow camera: found the drone after a tenth of a second, trails it in its heading frame,
// zooms with the wheel without bounds, looks about with the mouse when allowed, and in a VR
// camera turns its rig by the gyroscope's rate over time, the same at any frame rate.

#include "tests/game/drone/DroneFixture.h"

#include "game/drone/CameraScript.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace drone_testing;
using engine::Vector3;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << engine::ToString(actual);
    EXPECT_NEAR(actual.y, expected.y, tolerance) << engine::ToString(actual);
    EXPECT_NEAR(actual.z, expected.z, tolerance) << engine::ToString(actual);
}

class CameraTest : public DroneTest {
protected:
    void LoadWithCamera(const std::string& scene = "Room", const std::string& name = "Main Camera",
                        const std::string& fields = "") {
        LoadDrone(scene, "",
                  R"(,
          {"id": 3, "name": ")" +
                      name + R"(", "position": [0, 0, -10], "components": [
            {"type": "CameraScript", "VR_rotator": "3/Rig")" +
                      fields + R"(}],
           "children": [{"name": "Rig"}]})");
        camera = engine::GameObject::Find(name);
        rig = engine::GameObject::Find("Rig");
    }
    // Where the camera is in the drone's frame.
    Vector3 InDronesFrame() const {
        return drone->transform().InverseTransformPoint(camera->transform().position());
    }
    engine::GameObject* camera = nullptr;
    engine::GameObject* rig = nullptr;
};

TEST_F(CameraTest, FindsTheDroneAfterATenthOfASecondThenSettlesBehindAndAbove) {
    LoadWithCamera();
    Step(3, kStep);  // 0.077 s in
    ExpectNear(camera->transform().position(), {0, 0, -10}, 1e-6f);
    Step(5, kStep);
    EXPECT_GT(camera->transform().position().y, 0.1f) << "on its way";
    Step(50, kStep);
    ExpectNear(camera->transform().position(), {0, 4, -4}, 0.01f);  // the drone is at (0, 2, 0)
    ExpectNear(camera->transform().forward(),
               {0, -std::sin(14 * engine::Mathf::Deg2Rad), std::cos(14 * engine::Mathf::Deg2Rad)},
               1e-4f);
}

TEST_F(CameraTest, StaysBehindTheDronesAppliedHeading) {
    LoadWithCamera("Office");
    Step(60, kStep);
    ExpectNear(camera->transform().position(), {-4, 4, 0}, 0.01f);  // facing +x in the office
    for (int step = 0; step < 30; ++step) {
        Command("L");
        Step(1, kStep);
        EXPECT_NEAR(camera->transform().eulerAngles().y, std::fmod(Heading(), 360.0f), 1e-3f);
        EXPECT_LT(Heading(), 90 + WantedHeading() - 1e-3f)
            << "the smoothed heading, not the wanted";
    }
}

// One unit of the wheel axis (ten notches) forward: 1 closer and 0.5 lower; ten units: past the
// drone and below it.
TEST_F(CameraTest, TheWheelZoomsWithoutBounds) {
    LoadWithCamera();
    Step(60, kStep);
    input().Scroll(10);
    Step(60, kStep);
    ExpectNear(InDronesFrame(), {0, 1.5f, -3}, 0.01f);
    input().Scroll(90);
    Step(60, kStep);
    ExpectNear(InDronesFrame(), {0, -3, 6}, 0.01f);
}

TEST_F(CameraTest, TheMouseLooksAboutOnlyWhenAllowed) {
    LoadWithCamera("Room", "Main Camera", R"(, "freeMouseMovement": true)");
    Step(60, kStep);
    input().MouseMove(0, 50);  // up: 5 units of "Mouse Y", 10 degrees over the step
    Step(60, kStep);
    float pitch = std::asin(-camera->transform().forward().y) * engine::Mathf::Rad2Deg;
    EXPECT_NEAR(pitch, 4.0f, 0.05f) << "looked up from 14 down";
    input().MouseMove(25, 0);  // right: 5 degrees, turned within the look's own pitch
    Step(60, kStep);
    engine::Quaternion expected = engine::Euler(14, 0, 0) * engine::Euler(-10, 5, 0);
    EXPECT_LT(engine::Angle(camera->transform().rotation(), expected), 0.05f);

    auto* look = camera->GetComponent<CameraScript>();
    look->freeMouseMovement = false;
    input().MouseMove(0, 200);
    Step(10, kStep);
    EXPECT_NEAR(std::asin(-camera->transform().forward().y) * engine::Mathf::Rad2Deg, 14.0f, 1e-3f);
}

class VrLookTest : public CameraTest, public testing::WithParamInterface<int> {};

// A turn of the head at 1 rad/s for a second turns the rig by about 57 degrees.
TEST_P(VrLookTest, TheRigTurnsByTheRateOverTimeInDegrees) {
    LoadWithCamera("Room", "VR Camera");
    Step(10, kStep);
    int framesASecond = GetParam();
    input().SetGyro({0, 1, 0});
    Step(framesASecond, 1.0 / framesASecond);
    input().SetGyro({0, 0, 0});
    Step(2, 1.0 / framesASecond);
    engine::Quaternion expected = engine::Euler(14, 0, 0) * engine::Euler(0, -57.2958f, 0);
    EXPECT_LT(engine::Angle(rig->transform().rotation(), expected), 0.2f)
        << engine::ToString(rig->transform().eulerAngles());
    EXPECT_NEAR(camera->transform().eulerAngles().y, 0.0f, 1e-3f) << "the camera keeps the heading";
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, VrLookTest, testing::Values(30, 60, 120));

struct NameCase {
    const char* name;
    bool turnsTheRig;
};

class VrNameTest : public CameraTest, public testing::WithParamInterface<NameCase> {};

TEST_P(VrNameTest, OnlyACameraNamedWithCapitalVRLooksByGyroscope) {
    LoadWithCamera("Room", GetParam().name);
    Step(10, kStep);
    input().SetGyro({2, 0, 0});
    Step(30, kStep);  // 69 degrees up
    bool turned = std::fabs(rig->transform().forward().y) > 0.5f;
    EXPECT_EQ(turned, GetParam().turnsTheRig) << engine::ToString(rig->transform().forward());
}

INSTANTIATE_TEST_SUITE_P(Names, VrNameTest,
                         testing::Values(NameCase{"VR Camera", true}, NameCase{"Head VR", true},
                                         NameCase{"vr camera", false},
                                         NameCase{"Main Camera", false}),
                         [](const testing::TestParamInfo<NameCase>& info) {
                             std::string name = info.param.name;
                             std::erase(name, ' ');
                             return name;
                         });

TEST_F(CameraTest, WithoutADroneItStaysWhereItIs) {
    engine().scenes().LoadFileNow(WriteFile("Room.json", R"({"objects": [
        {"name": "VR Camera", "position": [1, 2, 3], "components": [{"type": "CameraScript"}]}]})"));
    input().SetGyro({0, 1, 0});
    input().Scroll(10);
    Step(60, kStep);
    camera = engine::GameObject::Find("VR Camera");
    ExpectNear(camera->transform().position(), {1, 2, 3}, 1e-6f);
    EXPECT_EQ(camera->transform().rotation(), engine::kIdentityRotation);
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
