#pragma once
// The root of a screen of user interface: its elements are laid out over the whole screen and
// drawn in hierarchy order (later on top), canvases by their sorting order (higher on top). A
// canvas scales its contents from a reference resolution, so that a layout made for one screen
// keeps its proportions on another. A canvas below another canvas starts a layout and a sorting
// order of its own.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine {

class Canvas : public Behaviour {
  public:
    enum class ScaleMode : int {
        ConstantPixelSize = 0,    // one canvas unit is `scaleFactor` pixels
        ScaleWithScreenSize = 1,  // the reference resolution is stretched over the screen
    };

    // How ScaleWithScreenSize fits the reference resolution to a screen of another shape.
    enum class ScreenMatchMode : int {
        MatchWidthOrHeight = 0,  // as `matchWidthOrHeight` says
        Expand = 1,              // the whole reference fits on the screen: nothing overlaps
        Shrink = 2,              // the reference covers the screen
    };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // With ScaleWithScreenSize: 0 follows the screen's width, 1 its height, between blends
    // the two (in proportion, so that half way is the geometric mean).
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;
    int sortingOrder = 0;

    static void Reflect(TypeBuilder<Canvas>& type);

    // Pixels per canvas unit at the current screen size.
    float ScaleFactor() const;
    // The screen in canvas units.
    Vector2 size() const;
    LayoutFrame Frame() const;

    // Active, enabled canvases of the current world by sorting order (equal orders: the first
    // made first).
    static std::vector<Canvas*> InDrawOrder();

    ~Canvas() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
