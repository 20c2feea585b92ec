/*
 * Works out what a camera can see and which lamps light it. Set turns a view-projection matrix
 * into the planes that Touches tests spheres against, so it has to run before ChooseLights is
 * given that frustum. MaxScale stands apart, working from a placement matrix alone.
 */
#include "engine/render/backend/GlFrame.h"

#include "engine/core/Transform.h"
#include "engine/render/PointLight.h"

#include <glm/gtc/matrix_access.hpp>

#include <algorithm>

namespace engine::gl {

void Frustum::Set(const glm::mat4& viewProjection) {
    glm::vec4 rows[4];
    for (int i = 0; i < 4; ++i)
        rows[i] = glm::row(viewProjection, i);
    // A point is in view while each clip coordinate lies between -w and w, so the w row plus or
    // minus an axis row gives the two planes.
    for (int axis = 0; axis < 3; ++axis) {
        planes_[axis * 2] = rows[3] + rows[axis];
        planes_[axis * 2 + 1] = rows[3] - rows[axis];
    }
    // Dividing w along with the normal makes Touches measure true distances, comparable with a
    // radius.
    for (glm::vec4& plane : planes_)
        plane /= glm::length(glm::vec3(plane));
}

void ChooseLights(const Vector3& eye, const Frustum& frustum,
                  std::vector<const PointLight*>& candidates, FrameLights& lights) {
    static_assert(FrameLights::kMax == PointLight::kMaxLights);
    candidates.clear();
    // Dropping ranges of zero also keeps them out of the division below.
    for (const PointLight* light : PointLight::allLights())
        if (light->range > 0 && light->intensity > 0 &&
            frustum.Touches(light->transform().position(), light->range))
            candidates.push_back(light);
    // A lamp 10 away with range 4 gives 6; one 3 away gives 0.
    auto reachFromEye = [&eye](const PointLight* light) {
        return std::max(glm::distance(eye, light->transform().position()) - light->range, 0.0f);
    };
    // When all fit, they keep the order of allLights().
    if (static_cast<int>(candidates.size()) > FrameLights::kMax) {
        // Ties (the eye inside several reaches) go to the nearer light, then a fixed order.
        std::sort(candidates.begin(), candidates.end(),
                  [&](const PointLight* a, const PointLight* b) {
                      float reachA = reachFromEye(a), reachB = reachFromEye(b);
                      if (reachA != reachB) return reachA < reachB;
                      float distanceA = glm::distance(eye, a->transform().position());
                      float distanceB = glm::distance(eye, b->transform().position());
                      if (distanceA != distanceB) return distanceA < distanceB;
                      return a->id().index < b->id().index;
                  });
        candidates.resize(FrameLights::kMax);
    }
    lights.count = static_cast<int>(candidates.size());
    // Entries past count keep their old values.
    for (int i = 0; i < lights.count; ++i) {
        const PointLight& light = *candidates[i];
        lights.positions[i] = glm::vec4(light.transform().position(),
                                        1.0f / (light.range * light.range));
        lights.colors[i] = glm::vec3(light.color.r, light.color.g, light.color.b) * light.intensity;
    }
}

float MaxScale(const glm::mat4& placement) {
    return std::max({glm::length(glm::vec3(placement[0])), glm::length(glm::vec3(placement[1])),
                     glm::length(glm::vec3(placement[2]))});
}

}  // namespace engine::gl
