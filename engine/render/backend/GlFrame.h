#pragma once
// What the renderer's passes share while one camera draws. Internal to engine/render.

#include "engine/core/Math.h"
#include "engine/render/RenderSettings.h"

#include <array>
#include <vector>

namespace engine {
class PointLight;
}

namespace engine::gl {

// A rectangle of a framebuffer in pixels, from its bottom left.
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
};

// The lamps a camera draws with, as the mesh program takes them.
struct FrameLights {
    static constexpr int kMax = 16;
    int count = 0;
    std::array<glm::vec4, kMax> positions{};  // xyz, and 1 / range² in w
    std::array<glm::vec3, kMax> colors{};     // colour times intensity
};

// The camera's view of the frame.
struct FrameView {
    glm::mat4 viewProjection{1.0f};
    Vector3 cameraPosition{0, 0, 0};
    Vector3 cameraRight{1, 0, 0};  // for shapes that turn to face the camera
    Vector3 cameraUp{0, 1, 0};
    Vector3 cameraForward{0, 0, 1};
    const RenderSettings* look = nullptr;
    const FrameLights* lights = nullptr;
};

// Something see-through to be drawn after the opaque shapes, back to front.
struct TransparentItem {
    enum class Kind { Mesh, Effect };
    float distanceSquared = 0;  // from the camera
    Kind kind = Kind::Mesh;
    int index = 0;  // the mesh pass's instance, or the effect pass's range
};

// The six planes that bound a camera's view, each pointing inward.
class Frustum {
public:
    void Set(const glm::mat4& viewProjection);
    bool Touches(const Vector3& centre, float radius) const {
        for (const glm::vec4& plane : planes_)
            if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
        return true;
    }

private:
    std::array<glm::vec4, 6> planes_{};
};

class Frustum;
// The enabled lights the frustum sees some of their reach of, the nearest to `eye` first (by
// how far their reach is from it), at most FrameLights::kMax. `candidates` is scratch space
// kept by the caller, so that a frame allocates nothing.
void ChooseLights(const Vector3& eye, const Frustum& frustum,
                  std::vector<const PointLight*>& candidates, FrameLights& lights);

// The largest factor by which a placement stretches any direction (for bounding spheres).
float MaxScale(const glm::mat4& placement);

}  // namespace engine::gl
