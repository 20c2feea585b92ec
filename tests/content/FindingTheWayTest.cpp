// Finding the way in the real levels: with no pickup on the screen, the marker at the screen's
// edge points to the nearest one still to collect, and far pickups stay readable.

#include "tests/content/LevelFlight.h"

#include "game/level/PickupSphere.h"
#include "game/presentation/PickupMarker.h"

#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <limits>

namespace {

using namespace level_flight;
using Skylark::PickupSphere;

class FindingTheWay : public LevelFlight {
protected:
    static std::vector<PickupSphere*> Waiting() {
        std::vector<PickupSphere*> waiting;
        for (PickupSphere* pickup : engine::FindObjectsOfType<PickupSphere>())
            if (!pickup->activated()) waiting.push_back(pickup);
        return waiting;
    }
    static PickupSphere* NearestWaiting() {
        PickupSphere* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        engine::Vector3 from = Aircraft()->transform().position();
        for (PickupSphere* pickup : Waiting()) {
            float distance = glm::length(pickup->transform().position() - from);
            if (distance < best) best = distance, nearest = pickup;
        }
        return nearest;
    }
    static bool AnyWaitingOnScreen() {
        for (PickupSphere* pickup : Waiting())
            if (Visible(pickup->transform().position())) return true;
        return false;
    }
    // Holds the aircraft where it is, turned to the first heading from which no pickup shows.
    void TurnAwayFromEveryPickup() {
        engine::Vector3 at = Aircraft()->transform().position();
        for (int degrees = 0; degrees < 360; degrees += 15) {
            float radians = glm::radians(static_cast<float>(degrees));
            Hold(at, {std::sin(radians), 0, std::cos(radians)});
            StepSeconds(2, kFrame);
            if (!AnyWaitingOnScreen()) return;
        }
        FAIL() << "every heading shows a pickup";
    }
    static engine::RectTransform& Marker() {
        return *Find("HUD/PickupMarker/Marker")->GetComponent<engine::RectTransform>();
    }
    // The way from the screen's centre to the marker, in degrees from the right, anticlockwise.
    static float MarkerBearing() {
        engine::Vector2 at = Marker().screenPosition();
        return glm::degrees(std::atan2(at.y - engine::Screen::height() * 0.5f,
                                       at.x - engine::Screen::width() * 0.5f));
    }
    static float BearingOf(const engine::Vector3& point) {
        engine::Vector3 at = OnScreen(point);
        float x = at.x - 0.5f, y = at.y - 0.5f;
        if (at.z < 0) x = -x, y = -y;
        return glm::degrees(std::atan2(y * engine::Screen::height(), x * engine::Screen::width()));
    }
    static float AngleBetween(float a, float b) { return std::abs(std::remainder(a - b, 360.0f)); }
};

TEST_P(FindingTheWay, WithNoPickupOnScreenTheMarkerPointsToTheNearestStillToCollect) {
    StepSeconds(6, kFrame);
    TurnAwayFromEveryPickup();
    auto* marker = engine::FindObjectOfType<Skylark::PickupMarker>();
    PickupSphere* nearest = NearestWaiting();
    ASSERT_TRUE(Shown("HUD/PickupMarker/Marker"));
    EXPECT_EQ(marker->target(), nearest);
    float bearing = BearingOf(nearest->transform().position());
    EXPECT_LT(AngleBetween(MarkerBearing(), bearing), 2) << "placed on the way to it";
    float arrowTurn = Find("HUD/PickupMarker/Marker/Arrow")->transform().eulerAngles().z;
    EXPECT_LT(AngleBetween(arrowTurn, bearing), 2) << "the arrow points the same way";
    engine::Rect drawn = Marker().ScreenRect();
    EXPECT_TRUE(drawn.x >= 0 && drawn.y >= 0 &&
                drawn.max().x <= static_cast<float>(engine::Screen::width()) &&
                drawn.max().y <= static_cast<float>(engine::Screen::height()))
        << "whole on the screen";
    float fromEdge = std::min({drawn.x, drawn.y, engine::Screen::width() - drawn.max().x,
                               engine::Screen::height() - drawn.max().y});
    EXPECT_LT(fromEdge, 40) << "at its edge";
    int metres = static_cast<int>(
        glm::length(nearest->transform().position() - Aircraft()->transform().position()));
    EXPECT_EQ(Find("HUD/PickupMarker/Marker/Distance")->GetComponent<engine::Text>()->text,
              std::to_string(metres) + " m");

    // Collected, it gives the way to the next nearest.
    nearest->OnTriggerEnter(*Aircraft()->GetComponentInChildren<engine::Collider>());
    Step(1, kFrame);
    ASSERT_NE(NearestWaiting(), nearest);
    EXPECT_EQ(marker->target(), NearestWaiting());

    // Near it and facing it, the pickup shows on the screen and the marker goes.
    engine::Vector3 next = NearestWaiting()->transform().position();
    engine::Vector3 way = next - Aircraft()->transform().position();
    way.y = 0;
    way = glm::normalize(way);
    Hold(next - way * 40.0f, way);
    StepSeconds(2, kFrame);
    ASSERT_TRUE(AnyWaitingOnScreen());
    EXPECT_FALSE(Shown("HUD/PickupMarker/Marker"));
    EXPECT_EQ(marker->target(), nullptr);
}

// Seen across the level a pickup still stands a few per cent of the screen high; near by it
// keeps its own size.
TEST_P(FindingTheWay, FarPickupsStayReadableAndNearOnesKeepTheirSize) {
    Step(2, kFrame);
    float far = 0;
    PickupSphere* farthest = nullptr;
    for (PickupSphere* pickup : Waiting()) {
        float distance = glm::length(pickup->transform().position() - CameraPosition());
        if (distance > far) far = distance, farthest = pickup;
    }
    ASSERT_GT(far, 300) << "a pickup far away";
    auto shownHeight = [](PickupSphere* pickup) {
        engine::GameObject* mesh = &pickup->transform().Find("Mesh")->gameObject();
        std::optional<engine::Bounds> bounds = engine::RenderedBoundsIn(*mesh);
        engine::Vector3 centre = bounds->center;
        // Measured across the view, so that the turn of the pickup does not count.
        engine::Vector3 up = engine::Camera::main()->transform().up();
        float size = glm::length(bounds->extents) * 2;
        return OnScreen(centre + up * size * 0.5f).y - OnScreen(centre - up * size * 0.5f).y;
    };
    EXPECT_GT(shownHeight(farthest), 0.03f) << "readable at " << far << " m";

    PickupSphere* first = NearestWaiting();
    engine::Vector3 beside = first->transform().position() + engine::Vector3{0, 0, -25};
    Hold(beside, {0, 0, 1});
    StepSeconds(1, kFrame);
    EXPECT_EQ(first->transform().Find("Mesh")->localScale(), engine::Vector3(1, 1, 1));
}

INSTANTIATE_TEST_SUITE_P(Levels, FindingTheWay, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
