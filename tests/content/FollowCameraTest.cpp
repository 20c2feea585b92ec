// The follow camera in the real levels: the aircraft sits below the middle of the picture with
// the way ahead over it, and scenery behind the aircraft never has the camera inside it.

#include "tests/support/GameTest.h"

#include "game/core/UIEventsPublisher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/store/Prefs.h"

#include <string>

namespace {

constexpr const char* kLevels[] = {"Level1", "Level2", "Level3"};
constexpr double kFrame = 1.0 / 60.0;

class FollowCamera : public testing_support::GameTest,
                     public ::testing::WithParamInterface<const char*> {
protected:
    FollowCamera() : GameTest({}, SKYLARK_CONTENT_DIR) {
        engine::Prefs::SetInt("TUTORIAL", 1);
        engine().scenes().LoadNow(GetParam());
        Step();
        engine::FindObjectOfType<UIEventsPublisher>()->PublishPlay();
    }
    static engine::GameObject* Aircraft() {
        return engine::GameObject::FindGameObjectsWithTag("Player").front();
    }
    static engine::Vector3 CameraPosition() {
        return engine::Camera::main()->transform().position();
    }
    // Where the aircraft shows, as fractions of the screen from the bottom left.
    static engine::Vector2 OnScreen(const engine::Vector3& point) {
        engine::Vector3 pixels = engine::Camera::main()->WorldToScreenPoint(point);
        return {pixels.x / engine::Screen::width(), pixels.y / engine::Screen::height()};
    }
    // Whether scenery stands on the line from a point to the camera. The aircraft is left out
    // of the ray casts (LeaveAircraftOutOfRays).
    static bool SceneryBetween(const engine::Vector3& from) {
        engine::Vector3 way = CameraPosition() - from;
        return engine::Physics::Raycast(from, way, glm::length(way));
    }
    void LeaveAircraftOutOfRays() {
        for (auto* collider : Aircraft()->GetComponentsInChildren<engine::Collider>())
            collider->gameObject().SetLayer(engine::Physics::IgnoreRaycastLayer);
        Step();
    }
};

TEST_P(FollowCamera, FramesTheAircraftBelowTheMiddleWithTheWayAheadShowing) {
    StepSeconds(8, kFrame);
    engine::Transform& aircraft = Aircraft()->transform();
    ASSERT_GT(aircraft.position().y, 10) << "in the air";
    engine::Vector2 shown = OnScreen(aircraft.TransformPoint({0, 1, 0}));
    EXPECT_NEAR(shown.x, 0.5f, 0.1f);
    EXPECT_GT(shown.y, 0.2f);
    EXPECT_LT(shown.y, 0.42f) << "below the middle, the way ahead over it";
    engine::Vector2 ahead = OnScreen(aircraft.position() + aircraft.forward() * 150.0f);
    EXPECT_GT(ahead.y, shown.y + 0.05f) << "the route ahead shows above the aircraft";
}

// The aircraft held in free air with its tail a few metres from scenery (a cliff, a rock, a
// canyon wall), so that the point the camera chases lies 4 m or more inside it: the camera stays
// in front.
TEST_P(FollowCamera, StaysInFrontOfScenerySoTheAircraftIsAlwaysInSight) {
    StepSeconds(8, kFrame);
    engine::GameObject* aircraft = Aircraft();
    const engine::Vector3 up{0, 1, 0}, pivot{0, 1.5f, 0};
    const float chaseDistance = 13, chaseHeight = 4;  // the levels' camera
    // Look round, then lower down, for such a place.
    engine::Vector3 at = aircraft->transform().position();
    engine::Vector3 held{0, 0, 0}, tailWay{0, 0, 0};
    bool found = false;
    for (float drop = 0; !found && at.y - drop > 4; drop += 4) {
        engine::Vector3 from = at - up * drop;
        for (int degrees = 0; !found && degrees < 360; degrees += 2) {
            float radians = glm::radians(static_cast<float>(degrees));
            engine::Vector3 way{std::sin(radians), 0, std::cos(radians)};
            engine::RaycastHit wall;
            if (!engine::Physics::Raycast(from + way * 10.0f, way, wall, 1000)) continue;
            engine::Vector3 spot = from + way * (10 + wall.distance - 5);
            engine::Vector3 chased = spot + way * chaseDistance + up * chaseHeight;
            engine::Vector3 look = chased - (spot + pivot);
            found = engine::Physics::OverlapSphere(spot + up, 2.5f, engine::Physics::AllLayers,
                                                   engine::QueryTriggers::Ignore)
                        .empty() &&
                    engine::Physics::Raycast(spot + pivot, look, glm::length(look) - 4);
            held = spot;
            tailWay = way;
        }
    }
    ASSERT_TRUE(found) << "scenery to back the aircraft against";
    aircraft->GetComponent<engine::Rigidbody>()->SetKinematic(true);
    LeaveAircraftOutOfRays();
    aircraft->transform().SetPosition(held);
    aircraft->transform().SetRotation(engine::LookRotation(-tailWay));
    for (int frame = 0; frame < 120; ++frame) {
        Step(1, kFrame);
        aircraft->transform().SetPosition(held);
        ASSERT_FALSE(SceneryBetween(held + pivot))
            << "frame " << frame << ": the camera is behind scenery, "
            << glm::length(CameraPosition() - held) << " m from the aircraft";
    }
    float chase = glm::length(tailWay * chaseDistance + up * chaseHeight - pivot);
    EXPECT_LT(glm::length(CameraPosition() - (held + pivot)), chase - 0.5f)
        << "pulled in before the scenery";
    EXPECT_TRUE(engine::Physics::OverlapSphere(CameraPosition(), 0.2f,
                                               engine::Physics::DefaultRaycastLayers,
                                               engine::QueryTriggers::Ignore)
                    .empty())
        << "the camera is clear of everything";
}

INSTANTIATE_TEST_SUITE_P(Levels, FollowCamera, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
