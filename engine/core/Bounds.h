#pragma once
// An axis-aligned box: what a renderer draws or a collider fills, in world axes or in an
// object's own.

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};  // half the size along each axis

    static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool Contains(const Vector3& point) const;
    // Grows to hold the point or the other box as well.
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    // The box, in the axes `matrix` maps into, around this box's eight corners mapped there.
    Bounds Transformed(const glm::mat4& matrix) const;
    bool operator==(const Bounds&) const = default;
};

}  // namespace engine
