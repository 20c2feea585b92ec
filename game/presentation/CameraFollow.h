#pragma once
// A chase camera: stays behind and above its target, turning with it smoothly. It looks at a
// point ahead of and above the target, so the aircraft sits below the middle of the picture and
// the way ahead shows over it; when scenery stands between the target and the camera, the
// camera comes in front of it rather than into it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

class CameraFollow : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> target;
    float distance = 12;
    float height = 3.5f;
    // Seconds the camera takes to catch up with the target's position and heading.
    float positionSmoothing = 0.25f;
    float rotationSmoothing = 0.35f;
    // Where the camera looks: ahead of the target along its heading, and above it.
    float lookAhead = 6;
    float lookHeight = 0;
    // The camera keeps this far from scenery: the radius of the sphere swept from the target's
    // pivot (pivotHeight above its origin) to the camera. 0 lets the camera pass through.
    float clearance = 0.4f;
    float pivotHeight = 1.5f;

    void Start() override;
    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<CameraFollow>& type);

private:
    engine::Vector3 DesiredPosition() const;
    // `wanted`, or the nearest point short of it the sphere reaches from the pivot unhindered.
    engine::Vector3 InFrontOfScenery(const engine::Vector3& wanted) const;
    void Place(const engine::Vector3& chased);

    // The chase point as smoothed, before any scenery pulls the camera in: the chase goes on
    // from here, so a wall passed does not drag the camera after it.
    engine::Vector3 chased_{0, 0, 0};
    engine::Vector3 velocity_{0, 0, 0};
    engine::Vector3 flatForward_{0, 0, 1};
};
