#pragma once
// What the user interface asks a renderer to draw this frame, back to front: canvases by
// sorting order, and in each canvas its graphics in hierarchy order (a parent before its
// children, children in sibling order). Also the order pointers are tested in, front to back.

#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace engine {

class Graphic;

struct UiDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    const Graphic* graphic = nullptr;  // valid during this frame
    Rect rect;                         // screen pixels, origin bottom left
    Vector2 pivot{0, 0};               // screen pixels; what the rotation turns about
    float rotation = 0;                // degrees about the axis out of the screen
    Color color;                       // tinted, with the effective alpha
    int sortingOrder = 0;              // of its canvas
    // Image
    std::string sprite;  // empty: solid colour
    bool filled = false;
    Image::FillMethod fillMethod = Image::FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
    // Text
    std::string text;
    int fontSize = 14;  // canvas units
    float fontPixels = 14;
    Text::Alignment alignment = Text::Alignment::UpperLeft;
    std::string font;
    bool underline = false;
};

// Enabled graphics on active objects of active canvases, back to front.
std::vector<Graphic*> GraphicsInDrawOrder();
// The same as draw items, skipping what is fully transparent.
std::vector<UiDrawItem> BuildUiDrawList();

}  // namespace engine
