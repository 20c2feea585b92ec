#pragma once
// A line or block of text on the user interface, placed in the element's rectangle by its
// alignment.

#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

class Text : public Graphic {
public:
    enum class Alignment : int {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };

    Text() { color = {0.196f, 0.196f, 0.196f, 1}; }

    std::string text;
    // In canvas units; scaled with the canvas like everything else.
    int fontSize = 14;
    Alignment alignment = Alignment::UpperLeft;
    // Empty is the game's default font.
    std::string font;
    // A line under each line of letters, as wide as its letters: a link.
    bool underline = false;

    static void Reflect(TypeBuilder<Text>& type);

    void FillDrawItem(UiDrawItem& item) const override;
};

}  // namespace engine
