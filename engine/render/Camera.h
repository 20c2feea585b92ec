#pragma once
// A perspective camera: the renderer draws the scene from every enabled camera, in the order of
// their depth, each into its part of the window.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace engine {

template <class T>
class EnabledList;

// What a camera clears before it draws.
enum class CameraClearFlags {
    Skybox,      // the sky gradient of the scene's settings, and depth
    SolidColor,  // the camera's backgroundColor, and depth
    Depth,       // depth only: draws over what earlier cameras drew
    Nothing,     // neither
};

class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f;  // vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;  // cameras draw from the lowest depth to the highest
    // The part of the window drawn into, normalised: x, y (from the bottom left), width, height.
    Vector4 rect{0, 0, 1, 1};

    static void Reflect(TypeBuilder<Camera>& type);

    void OnEnable() override;
    void OnDisable() override;

    // Enabled cameras on active objects, in no particular order.
    static const std::vector<Camera*>& allCameras();
    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();

    // World to camera space: the camera's position and rotation (its scale is ignored).
    glm::mat4 ViewMatrix() const;
    // Camera space (+Z forward) to clip space, for a viewport of this width / height.
    glm::mat4 ProjectionMatrix(float aspect) const;

    // Screen points are in pixels from the bottom left of the whole screen, as the pointer's
    // positions are; the camera sees through its own `rect` of it.
    // The ray from the near plane through that point of the screen, away from the camera.
    Ray ScreenPointToRay(const Vector2& screenPoint) const;
    // Where a world point shows: x and y in screen pixels, z its distance in front of the
    // camera (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;

private:
    static EnabledList<Camera>& enabledList();
    int listSlot_ = -1;
};

}  // namespace engine
