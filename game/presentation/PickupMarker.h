#pragma once
// The way to the next pickup: while none of the pickups still to collect is on the screen, an
// arrow at the screen's edge points towards the one nearest the aircraft, with how far it is.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace Skylark {

class PickupSphere;

class PickupMarker : public engine::Behaviour {
public:
    // What is shown at the screen's edge, moved and shown or hidden by the marker: the arrow
    // in it (pointing right when not turned) is turned towards the pickup, the distance text
    // says how far it is ("240 m"; may be empty).
    engine::Ref<engine::RectTransform> marker;
    engine::Ref<engine::RectTransform> arrow;
    engine::Ref<engine::Text> distanceText;
    // How far in from the screen's edge the marker's centre stays, in canvas units.
    float edgeMargin = 60;

    void LateUpdate() override;

    // The pickup the marker points to; nullptr while it is hidden.
    PickupSphere* target() const { return target_; }

    static void Reflect(engine::TypeBuilder<PickupMarker>& type);

private:
    // The pickup to point to: none when one is on the screen already or none is left.
    PickupSphere* ChooseTarget(const engine::Vector3& from) const;
    void PointTo(const engine::Vector3& point, float distance);
    void Show(bool shown);

    PickupSphere* target_ = nullptr;
};

}  // namespace Skylark
