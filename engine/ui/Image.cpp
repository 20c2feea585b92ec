/*
 * Describes an image to the renderer by copying its settings into a draw item. SetFillAmount holds
 * the one clamp on the fill amount, and Awake runs the loaded value through it.
 */
#include "engine/ui/Image.h"

#include "engine/ui/UiTypes.h"
#include "engine/ui/internal/UiDrawList.h"

namespace engine {

void Image::Reflect(TypeBuilder<Image>& type) {
    type.Field("sprite", &Image::sprite)
        .EnumField("imageType", &Image::imageType, {{"Simple", "Filled"}})
        .EnumField("fillMethod", &Image::fillMethod, {{"Horizontal", "Vertical", "Radial360"}})
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillAmount", &Image::fillAmount_);
}

void Image::Awake() {
    SetFillAmount(fillAmount_);
}  // content may have set it out of range

void Image::SetFillAmount(float amount) {
    fillAmount_ = Mathf::Clamp01(amount);
}

void Image::FillDrawItem(UiDrawItem& item) const {
    item.kind = UiDrawItem::Kind::Image;
    item.sprite = sprite;
    item.filled = imageType == Type::Filled;
    item.fillMethod = fillMethod;
    item.fillOrigin = fillOrigin;
    item.fillClockwise = fillClockwise;
    // With fillAmount_ at 0.3, a filled image reports 0.3 and a simple one 1.
    item.fillAmount = imageType == Type::Filled ? fillAmount_ : 1.0f;
}

namespace {
const ComponentType<Image, Graphic> registration(UiTypes(), "Image");
}  // namespace

}  // namespace engine
