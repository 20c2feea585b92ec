/*
 * Converts between screen percentages and pixels, reading the screen size on every call so that a
 * resize takes effect at once. DrawTexture passes its rectangle through Percentages and hands the
 * result to the engine.
 */
#include "game/drone/DrawGUI.h"

#include "engine/input/Input.h"
#include "engine/ui/Gui.h"

void DrawGUI::DrawTexture(float x, float y, float w, float h, const std::string& texture) {
    engine::Gui::DrawTexture(Percentages(engine::Rect{x, y, w, h}), texture);
}

// On a 1920 by 1080 screen, {10, 20, 30, 40} becomes {192, 216, 576, 432}.
engine::Rect DrawGUI::Percentages(const engine::Rect& percent) {
    return {position_x(percent.x), position_y(percent.y), size_x(percent.width),
            size_y(percent.height)};
}

engine::Vector2 DrawGUI::Percentages(engine::Vector2 pixels) {
    return {pixels.x / static_cast<float>(engine::Screen::width()) * 100.0f,
            pixels.y / static_cast<float>(engine::Screen::height()) * 100.0f};
}

float DrawGUI::position_x(float percent) {
    return static_cast<float>(engine::Screen::width()) * percent / 100.0f;
}

float DrawGUI::size_x(float percent) {
    return position_x(percent);
}

float DrawGUI::position_y(float percent) {
    return static_cast<float>(engine::Screen::height()) * percent / 100.0f;
}

float DrawGUI::size_y(float percent) {
    return position_y(percent);
}
