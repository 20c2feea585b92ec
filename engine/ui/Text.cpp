/*
 * Registers the text element and copies its string, font and layout settings into the draw item
 * that describes it for drawing.
 */
#include "engine/ui/Text.h"

#include "engine/ui/UiTypes.h"
#include "engine/ui/internal/UiDrawList.h"

namespace engine {

void Text::Reflect(TypeBuilder<Text>& type) {
    type.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .EnumField("alignment", &Text::alignment,
                   {{"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                     "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"}})
        .Field("font", &Text::font)
        .Field("underline", &Text::underline);
}

// Fills in only what is particular to text; the element's colour and rectangle are not set here.
void Text::FillDrawItem(UiDrawItem& item) const {
    item.kind = UiDrawItem::Kind::Text;
    item.text = text;
    item.fontSize = fontSize;
    item.alignment = alignment;
    item.font = font;
    item.underline = underline;
}

namespace {
const ComponentType<Text, Graphic> registration(UiTypes(), "Text");
}  // namespace

}  // namespace engine
