#include "engine/render/backend/GlFrame.h"

#include <glm/gtc/matrix_access.hpp>

#include <algorithm>

namespace engine::gl {

void Frustum::Set(const glm::mat4& viewProjection) {
    glm::vec4 rows[4];
    for (int i = 0; i < 4; ++i)
        rows[i] = glm::row(viewProjection, i);
    for (int axis = 0; axis < 3; ++axis) {
        planes_[axis * 2] = rows[3] + rows[axis];
        planes_[axis * 2 + 1] = rows[3] - rows[axis];
    }
    for (glm::vec4& plane : planes_)
        plane /= glm::length(glm::vec3(plane));
}

float MaxScale(const glm::mat4& placement) {
    return std::max({glm::length(glm::vec3(placement[0])), glm::length(glm::vec3(placement[1])),
                     glm::length(glm::vec3(placement[2]))});
}

}  // namespace engine::gl
