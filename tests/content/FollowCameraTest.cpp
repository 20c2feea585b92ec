// The follow camera in the real levels: the aircraft sits below the middle of the picture with
// the way ahead over it, and scenery behind the aircraft never has the camera inside it.

#include "tests/content/LevelFlight.h"

namespace {

using namespace level_flight;

class FollowCamera : public LevelFlight {
protected:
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
    engine::Vector3 shown = OnScreen(aircraft.TransformPoint({0, 1, 0}));
    EXPECT_NEAR(shown.x, 0.5f, 0.1f);
    EXPECT_GT(shown.y, 0.2f);
    EXPECT_LT(shown.y, 0.42f) << "below the middle, the way ahead over it";
    engine::Vector3 ahead = OnScreen(aircraft.position() + aircraft.forward() * 150.0f);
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
    std::optional<Backing> place = FindScenery([&](const Backing& found) {
        engine::Vector3 chased = found.spot + found.way * chaseDistance + up * chaseHeight;
        engine::Vector3 look = chased - (found.spot + pivot);
        return engine::Physics::Raycast(found.spot + pivot, look, glm::length(look) - 4);
    });
    ASSERT_TRUE(place) << "scenery to back the aircraft against";
    engine::Vector3 held = place->spot, tailWay = place->way;
    Hold(held, -tailWay);
    LeaveAircraftOutOfRays();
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
