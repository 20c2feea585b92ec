#pragma once
// Something drawn by the user interface (Image, Text): its colour, its own drawn alpha with a
// timed cross-fade, the tint its control gives it, and whether it catches pointers. What is
// drawn is its colour tinted, with alpha = colour alpha x drawn alpha x the groups' alpha.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
struct UiDrawItem;

class Graphic : public Behaviour {
  public:
    Color color;
    // Pointers that land on it stop here; false lets them through to what is below.
    bool raycastTarget = true;

    static void Reflect(TypeBuilder<Graphic>& type);

    // The graphic's own alpha, apart from its colour (1 unless faded).
    float drawnAlpha() const { return drawnAlpha_; }
    // Sets it at once, ending a cross-fade.
    void SetDrawnAlpha(float alpha);
    // Fades the drawn alpha from where it is to `alpha` over `duration` seconds of game time
    // (real time when ignoreTimeScale), standing still while the time scale is 0. A new fade
    // replaces a running one; like any routine it goes on while the graphic is disabled and
    // ends where it is when the object is deactivated. On an inactive object, or with no
    // duration, the alpha is set at once.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale = false);
    bool isFading() const;

    // Set by the control that shows its state through this graphic.
    Color tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }

    // Colour alpha x drawn alpha x the canvas groups' alpha.
    float EffectiveAlpha() const;
    // The colour to draw with: colour x tint, with the effective alpha.
    Color DrawColor() const;
    Rect ScreenRect() const;
    // The canvas it is drawn by: the nearest above it (null outside any canvas).
    Canvas* canvas() const;
    // Whether a pointer at this screen point would stop on it (enabled, a raycast target,
    // not in a group that lets pointers through, inside its rectangle).
    bool CatchesPointerAt(Vector2 point) const;

    // What a renderer needs to draw it.
    virtual void FillDrawItem(UiDrawItem& item) const = 0;

  private:
    Routine Fade(float from, float to, float duration, bool realTime);

    float drawnAlpha_ = 1;
    Color tint_;
    RoutineId fade_ = 0;
};

}  // namespace engine
