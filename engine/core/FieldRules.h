#pragma once
// What a field's value must be for its component to work at all (a mass above 0, a size that
// is not negative, a field of view between 1 and 179 degrees). A type registers a rule beside
// the field; a scene, a prefab override or a script's `set` that breaks it is refused with an
// error naming the field, and the field keeps its value.

#include "engine/core/Math.h"

#include <fmt/format.h>

#include <cmath>

#include <functional>
#include <string>

namespace engine {

// Returns what is wrong with a value in words ("must be more than 0"), or "" when it fits.
template <class F>
using FieldRule = std::function<std::string(const F&)>;

// The largest extent of ground (terrains, height fields) in metres: 1,000 km, far past any
// level, and small enough that cell and noise coordinates stay exact in a float.
inline constexpr float kMaxTerrainExtent = 1e6f;

namespace rules {

inline FieldRule<float> MoreThan(float least) {
    return [least](const float& v) {
        return v > least ? std::string() : fmt::format("must be more than {}", least);
    };
}

inline FieldRule<float> AtLeast(float least) {
    return [least](const float& v) {
        return v >= least ? std::string() : fmt::format("must be {} or more", least);
    };
}

inline FieldRule<float> Between(float least, float most) {
    return [least, most](const float& v) {
        return v >= least && v <= most ? std::string()
                                       : fmt::format("must be from {} to {}", least, most);
    };
}

// Every part at least `least` (a size or an extent).
inline FieldRule<Vector3> NoPartBelow(float least) {
    return [least](const Vector3& v) {
        return v.x >= least && v.y >= least && v.z >= least
                   ? std::string()
                   : fmt::format("no part may be less than {}", least);
    };
}

// Every part from 0 to `most`: an extent in metres.
inline FieldRule<Vector3> Extent(float most) {
    return [most](const Vector3& v) {
        return v.x >= 0 && v.y >= 0 && v.z >= 0 && v.x <= most && v.y <= most && v.z <= most
                   ? std::string()
                   : fmt::format("every part must be from 0 to {}", most);
    };
}

}  // namespace rules

}  // namespace engine
