/*
 * Works out how many screen pixels one canvas unit takes and gives layout a root frame in those
 * units. ScaleFactor() follows the current screen size on each call, size() divides the screen by
 * it, and Frame() carries both. Enabled canvases sit in a shared list, which InDrawOrder() filters
 * by world and sorts.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiTypes.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The canvases between OnEnable and OnDisable, so that the interface, drawn and hit-tested each
// frame, need not look through every component of the world for them.
std::vector<Canvas*>& LiveCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

void Canvas::Reflect(TypeBuilder<Canvas>& type) {
    type.EnumField("scaleMode", &Canvas::scaleMode, {{"ConstantPixelSize", "ScaleWithScreenSize"}})
        .Field("referenceResolution", &Canvas::referenceResolution)
        .EnumField("screenMatchMode", &Canvas::screenMatchMode,
                   {{"MatchWidthOrHeight", "Expand", "Shrink"}})
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::ScaleFactor() const {
    // A reference side of 0 or less cannot be divided by, so it falls back to the fixed factor,
    // itself replaced by 1 unless positive.
    if (scaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0 ||
        referenceResolution.y <= 0)
        return scaleFactor > 0 ? scaleFactor : 1.0f;
    // A 1920x1080 screen with an 800x600 reference gives 2.4 and 1.8. Expand takes 1.8, so the
    // canvas is about 1067x600 and covers the reference; Shrink takes 2.4, giving 800x450, which
    // stays within it.
    float byWidth = Screen::width() / referenceResolution.x;
    float byHeight = Screen::height() / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink:
            return std::max(byWidth, byHeight);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending logarithms makes doubling and halving cancel: 2 and 0.5 at a match of 0.5 give 1,
    // where a plain average gives 1.25.
    return std::exp2(Mathf::Lerp(std::log2(byWidth), std::log2(byHeight), matchWidthOrHeight));
}

Vector2 Canvas::size() const {
    float scale = ScaleFactor();
    return {Screen::width() / scale, Screen::height() / scale};
}

LayoutFrame Canvas::Frame() const {
    LayoutFrame frame;
    Vector2 units = size();
    frame.rect = {0, 0, units.x, units.y};
    frame.scale = Vector2(ScaleFactor());
    return frame;
}

Canvas::~Canvas() {
    std::erase(LiveCanvases(), this);
}

void Canvas::OnEnable() {
    LiveCanvases().push_back(this);
}

void Canvas::OnDisable() {
    std::erase(LiveCanvases(), this);
}

std::vector<Canvas*> Canvas::InDrawOrder() {
    World& world = World::Current();
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : LiveCanvases())
        if (&canvas->gameObject().world() == &world && !canvas->IsDestroyRequested())
            canvases.push_back(canvas);
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // Ties go by creation, not by the list's enabling order, so switching a canvas off and on
        // keeps its place.
        return a->gameObject().creationOrder() < b->gameObject().creationOrder();
    });
    return canvases;
}

namespace {
const ComponentType<Canvas> registration(UiTypes(), "Canvas");
}  // namespace

}  // namespace engine
