/*
 * Turns the accelerometer reading into a virtual axis value each frame, through a handle held from
 * OnEnable to OnDisable.
 */
#include "engine/input/TiltInput.h"

#include "engine/input/Input.h"
#include "engine/input/InputTypes.h"

#include <cmath>

namespace engine {

void TiltInput::Reflect(TypeBuilder<TiltInput>& type) {
    type.Field("axisName", &TiltInput::axisName)
        .EnumField("tiltAroundAxis", &TiltInput::tiltAroundAxis, {{"ForwardAxis", "SidewaysAxis"}})
        .Field("fullTiltAngle", &TiltInput::fullTiltAngle)
        .Field("centreAngleOffset", &TiltInput::centreAngleOffset);
}

void TiltInput::OnEnable() {
    axis_ = VirtualInput::RegisterAxis(axisName);
}

void TiltInput::Update() {
    if (axis_) axis_->Update(AxisValue(Input::acceleration()));
}

void TiltInput::OnDisable() {
    if (VirtualInput::AxisExists(axisName)) VirtualInput::UnregisterAxis(axisName);
    axis_.reset();
}

float TiltInput::TiltAngle(const Vector3& a, AxisOption option) {
    // Needed because atan2(0, -0.0) is 180 degrees, not 0.
    if (a == Vector3{0, 0, 0}) return 0;
    float across = option == AxisOption::ForwardAxis ? a.x : a.z;
    return std::atan2(across, -a.y) * 57.29578f;
}

float TiltInput::AxisValue(const Vector3& acceleration) const {
    float angle = TiltAngle(acceleration, tiltAroundAxis);
    // A zero reading (no sensor) is the centre, whatever the calibration.
    if (acceleration != Vector3{0, 0, 0}) angle += centreAngleOffset;
    // With a full tilt of 25, an angle of 12.5 gives t = 0.75 and so 0.5; angles past 25 stay at
    // 1.
    float t = Mathf::InverseLerp(-fullTiltAngle, fullTiltAngle, angle);
    return 2 * Mathf::Clamp01(t) - 1;
}

namespace {
// Constructing this static object registers the component, so nothing has to call it.
const ComponentType<TiltInput> registration(InputTypes(), "TiltInput");
}  // namespace

}  // namespace engine
