#pragma once
// The immediate-mode GUI: components draw from their OnGUI hook each frame, and what they ask
// for this frame is kept, in order, for the renderer. Rectangles here are in screen pixels with
// the origin at the TOP left, y growing downward (unlike the rest of the user interface).
//
//     void OnGUI() override { engine::Gui::DrawTexture({10, 10, 64, 64}, "button"); }

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

#include <string>
#include <vector>

namespace engine {

struct GuiCommand {
    enum class Kind { Texture, Rect, Label };
    Kind kind = Kind::Texture;
    Rect rect;  // pixels, origin top left
    std::string texture;
    std::string text;
    int fontSize = 14;
    Color color;
};

class Gui {
  public:
    // The texture stretched over the rectangle, tinted with `color`.
    static void DrawTexture(const Rect& rect, const std::string& texture);
    static void DrawRect(const Rect& rect, const Color& color);
    static void Label(const Rect& rect, const std::string& text, int fontSize = 14);

    // The tint of the following textures and labels (white unless set).
    static Color color();
    static void SetColor(const Color& color);

    // What was asked for in this frame; empty again in the next.
    static const std::vector<GuiCommand>& commands();
};

}  // namespace engine
