#pragma once
// A picture on the user interface: a named sprite stretched over the element's rectangle, or a
// solid colour when it has none. A filled image shows only part of itself, from its fill
// origin: a bar for Horizontal and Vertical, a pie slice for Radial360.

#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

class Image : public Graphic {
  public:
    enum class Type : int { Simple = 0, Filled = 1 };
    enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial360 = 2 };
    // Empty draws a solid rectangle.
    std::string sprite;
    // Simple or Filled; not called "type", which names the component in content.
    Type imageType = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Where a fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360:
    // 0 bottom, 1 right, 2 top, 3 left (the edge the slice opens from).
    int fillOrigin = 0;
    bool fillClockwise = true;

    static void Reflect(TypeBuilder<Image>& type);

    void Awake() override;

    // 0..1; values outside are clamped.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    void FillDrawItem(UiDrawItem& item) const override;

  private:
    float fillAmount_ = 1;
};

}  // namespace engine
