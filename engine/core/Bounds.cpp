#include "engine/core/Bounds.h"

namespace engine {

bool Bounds::Contains(const Vector3& point) const {
    Vector3 low = min(), high = max();
    return point.x >= low.x && point.y >= low.y && point.z >= low.z && point.x <= high.x &&
           point.y <= high.y && point.z <= high.z;
}

void Bounds::Encapsulate(const Vector3& point) {
    *this = FromMinMax(glm::min(min(), point), glm::max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

Bounds Bounds::Transformed(const glm::mat4& matrix) const {
    // The centre maps as a point; each half-extent's reach along the new axes is the sum of
    // its mapped components' sizes.
    Vector3 mappedCentre = Vector3(matrix * glm::vec4(center, 1.0f));
    glm::mat3 linear(matrix);
    Vector3 reach{0, 0, 0};
    for (int axis = 0; axis < 3; ++axis)
        reach += glm::abs(linear[axis] * extents[axis]);
    return {mappedCentre, reach};
}

}  // namespace engine
