/*
 * Picks a pickup afresh each frame and places the marker on the line from the screen's centre to
 * it. LateUpdate drives the rest: ChooseTarget scans the pickups, Show switches the marker object,
 * and PointTo runs only with a target in hand. ChooseTarget and PointTo use the main camera and
 * marker unchecked, so they rely on the test LateUpdate makes first.
 */
#include "game/presentation/PickupMarker.h"

#include "game/core/GameType.h"
#include "game/core/MainManager.h"
#include "game/core/Tags.h"
#include "game/level/PickupSphere.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <limits>
#include <string>

namespace Skylark {

using engine::Vector2;
using engine::Vector3;

namespace {

bool OnScreen(const Vector3& screenPoint) {
    return screenPoint.z > 0 && screenPoint.x >= 0 && screenPoint.y >= 0 &&
           screenPoint.x <= static_cast<float>(engine::Screen::width()) &&
           screenPoint.y <= static_cast<float>(engine::Screen::height());
}

}  // namespace

void PickupMarker::LateUpdate() {
    engine::GameObject* aircraft = engine::GameObject::FindWithTag(Tags::Player);
    MainManager* hub = MainManager::Instance();
    bool flying = marker && aircraft && engine::Camera::main() && !hub->bFailed;
    // Clears the target too when flying is false, so target() holds no pickup from an earlier
    // frame.
    target_ = flying ? ChooseTarget(aircraft->transform().position()) : nullptr;
    Show(target_ != nullptr);
    if (!target_) return;
    Vector3 where = target_->transform().position();
    PointTo(where, glm::length(where - aircraft->transform().position()));
}

PickupSphere* PickupMarker::ChooseTarget(const Vector3& from) const {
    const engine::Camera& camera = *engine::Camera::main();
    PickupSphere* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (PickupSphere* pickup : engine::FindObjectsOfType<PickupSphere>()) {
        if (pickup->activated()) continue;
        Vector3 where = pickup->transform().position();
        // One visible pickup hides the marker, even if a nearer one off the screen was already
        // found.
        if (OnScreen(camera.WorldToScreenPoint(where))) return nullptr;
        float distance = glm::length(where - from);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = pickup;
        }
    }
    return nearest;
}

void PickupMarker::PointTo(const Vector3& point, float distance) {
    Vector3 screen = engine::Camera::main()->WorldToScreenPoint(point);
    Vector2 centre{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
    Vector2 way = Vector2{screen.x, screen.y} - centre;
    // Behind the camera the projection comes out mirrored.
    if (screen.z < 0) way = -way;
    // With the pickup almost exactly on the centre line there is no usable direction, so a fixed
    // one is taken, which gives an angle of -90 degrees.
    if (glm::length(way) < 1e-3f) way = {0, -1};
    const engine::Canvas* canvas = marker->gameObject().GetComponentInParent<engine::Canvas>();
    float margin = edgeMargin * (canvas ? canvas->ScaleFactor() : 1.0f);
    // At least one pixel, since a negative half size would throw the marker to the opposite side.
    Vector2 half{std::max(centre.x - margin, 1.0f), std::max(centre.y - margin, 1.0f)};
    // The smaller factor meets its edge first. On a 1920x1080 screen with margin 60, half is 900
    // by 480; way (300, 400) gives 3 and 1.2, so the marker lands (360, 480) from the centre.
    float reach = std::min(way.x != 0 ? half.x / std::abs(way.x) : 1e9f,
                           way.y != 0 ? half.y / std::abs(way.y) : 1e9f);
    marker->SetScreenPosition(centre + way * reach);
    float degrees = glm::degrees(std::atan2(way.y, way.x));
    if (arrow) arrow->transform().SetLocalRotation(engine::Euler(0, 0, degrees));
    if (distanceText) distanceText->text = std::to_string(static_cast<int>(distance)) + " m";
}

void PickupMarker::Show(bool shown) {
    if (marker && marker->gameObject().activeSelf() != shown) marker->gameObject().SetActive(shown);
}

void PickupMarker::Reflect(engine::TypeBuilder<PickupMarker>& type) {
    type.Field("marker", &PickupMarker::marker)
        .Field("arrow", &PickupMarker::arrow)
        .Field("distanceText", &PickupMarker::distanceText)
        .Field("edgeMargin", &PickupMarker::edgeMargin);
}

namespace {
const GameType<PickupMarker> registration("PickupMarker");
}  // namespace

}  // namespace Skylark
