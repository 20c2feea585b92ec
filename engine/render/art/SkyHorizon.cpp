#include "engine/render/art/SkyHorizon.h"

namespace engine::gl {

// The screen's square cut by the horizon, a straight line across it: the direction's height
// is linear over the far plane, which a perspective or an orthographic view leaves flat.
ScreenPolygon PartAboveHorizon(const glm::mat4& clipToDirection) {
    const glm::vec2 square[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    auto height = [&clipToDirection](glm::vec2 point) {
        glm::vec4 direction = clipToDirection * glm::vec4(point, 1, 1);
        return direction.w != 0 ? direction.y / direction.w : direction.y;
    };
    ScreenPolygon above;
    auto add = [&above](glm::vec2 corner) {
        if (above.count < static_cast<int>(above.corners.size()))
            above.corners[above.count++] = corner;
    };
    for (int i = 0; i < 4; ++i) {
        glm::vec2 from = square[i], to = square[(i + 1) % 4];
        float heightFrom = height(from), heightTo = height(to);
        if (heightFrom >= 0) add(from);
        if ((heightFrom >= 0) != (heightTo >= 0))
            add(from + (to - from) * (heightFrom / (heightFrom - heightTo)));
    }
    if (above.count < 3) above.count = 0;
    return above;
}

}  // namespace engine::gl
