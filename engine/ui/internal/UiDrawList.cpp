/*
 * Flattens the canvases into one list of graphics, then turns the visible ones into draw items.
 * Both lists come from the same walk, so they agree on what lies in front.
 */
#include "engine/ui/internal/UiDrawList.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Depth first, appending to `out`. `isRoot` lets the walk start on a canvas's own object, which
// the nested-canvas test would otherwise turn away.
void Collect(const GameObject& object, bool isRoot, std::vector<Graphic*>& out) {
    if (!object.activeInHierarchy()) return;
    // A canvas below this one is drawn in its own turn.
    if (!isRoot && object.GetComponent<Canvas>()) return;
    for (Graphic* graphic : object.GetComponents<Graphic>())
        if (graphic->isActiveAndEnabled()) out.push_back(graphic);
    for (Transform* child : object.transform().children())
        Collect(child->gameObject(), false, out);
}

}  // namespace

std::vector<Graphic*> GraphicsInDrawOrder() {
    std::vector<Graphic*> graphics;
    for (Canvas* canvas : Canvas::InDrawOrder())
        Collect(canvas->gameObject(), true, graphics);
    return graphics;
}

std::vector<UiDrawItem> BuildUiDrawList() {
    std::vector<UiDrawItem> items;
    for (Graphic* graphic : GraphicsInDrawOrder()) {
        UiDrawItem item;
        item.color = graphic->DrawColor();
        if (item.color.a <= 0) continue;
        LayoutFrame frame = RectTransform::FrameOf(graphic->gameObject());
        item.graphic = graphic;
        item.rect = frame.ScreenRect();
        item.pivot = frame.ToScreen(frame.PivotPoint());
        item.rotation = graphic->transform().eulerAngles().z;
        if (Canvas* canvas = graphic->canvas()) item.sortingOrder = canvas->sortingOrder;
        // Called before fontPixels is worked out, so that a font size filled in here is the one
        // scaled: 14 units at a vertical scale of -2 give 28 pixels.
        graphic->FillDrawItem(item);
        item.fontPixels = item.fontSize * std::abs(frame.scale.y);
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace engine
