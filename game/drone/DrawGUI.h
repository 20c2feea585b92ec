#pragma once
// Places immediate-mode GUI elements in percent of the screen: x and widths in percent of its
// width, y and heights of its height, from the top-left corner. Pixels are the screen's whole
// pixels times the percent / 100. Static; call from OnGUI.

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

#include <string>

class DrawGUI {
public:
    // The texture (a sprite name) stretched over the percent rectangle.
    static void DrawTexture(float x, float y, float w, float h, const std::string& texture);
    // From percent to pixels (each of x, y, width and height).
    static engine::Rect Percentages(const engine::Rect& percent);
    // The other way, a point from pixels (from the top left) to percent.
    static engine::Vector2 Percentages(engine::Vector2 pixels);

private:
    static float position_x(float percent);
    static float size_x(float percent);
    static float position_y(float percent);
    static float size_y(float percent);
};
