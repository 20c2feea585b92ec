#pragma once
// A rectangle on the screen: position of its lower-left corner and its size, in pixels with
// the origin at the bottom left (the immediate-mode GUI uses the top left; see Gui.h).

#include "engine/core/Math.h"

namespace engine {

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // The lower and left edges are inside, the upper and right ones are not, so that
    // neighbouring rectangles never both contain a point.
    bool Contains(Vector2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
