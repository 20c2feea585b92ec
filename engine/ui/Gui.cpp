/*
 * Collects one frame's drawing commands for the renderer. The commands and the tint share one
 * state, stamped with the frame it belongs to. The first draw or SetColor call of another frame
 * empties it, while the readers only compare the stamp and answer with an empty list or the
 * default colour.
 */
#include "engine/ui/Gui.h"

#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"

namespace engine {

namespace {

struct GuiState : ProcessState {
    // Differs from the 0 that CurrentFrame gives without an engine, so even then the first call
    // stamps the state.
    int64_t frame = -1;
    std::vector<GuiCommand> commands;
    Color color;

    void Reset() override {
        frame = -1;
        commands.clear();
        color = Color{};
    }
    bool IsClean() const override { return true; }
    std::string Describe() const override { return "immediate-mode GUI"; }

    int64_t CurrentFrame() const {
        // While there is no engine, all calls count as one frame and the commands add up until
        // Reset.
        return Engine::HasCurrent() ? Engine::Current().clock().frameCount() : 0;
    }
    // Last frame's commands go once this frame draws.
    std::vector<GuiCommand>& ForThisFrame() {
        int64_t now = CurrentFrame();
        if (frame != now) {
            commands.clear();
            color = Color{};
            frame = now;
        }
        return commands;
    }
};
GuiState gui;

const std::vector<GuiCommand> kNone;

}  // namespace

void Gui::DrawTexture(const Rect& rect, const std::string& texture) {
    GuiCommand command;
    command.kind = GuiCommand::Kind::Texture;
    command.rect = rect;
    command.texture = texture;
    command.color = gui.color;
    gui.ForThisFrame().push_back(std::move(command));
}

void Gui::DrawRect(const Rect& rect, const Color& color) {
    GuiCommand command;
    command.kind = GuiCommand::Kind::Rect;
    command.rect = rect;
    command.color = color;
    gui.ForThisFrame().push_back(std::move(command));
}

void Gui::Label(const Rect& rect, const std::string& text, int fontSize) {
    GuiCommand command;
    command.kind = GuiCommand::Kind::Label;
    command.rect = rect;
    command.text = text;
    command.fontSize = fontSize;
    command.color = gui.color;
    gui.ForThisFrame().push_back(std::move(command));
}

Color Gui::color() {
    return gui.frame == gui.CurrentFrame() ? gui.color : Color{};
}

void Gui::SetColor(const Color& color) {
    // Called for its clearing alone: if the colour were set on an old frame's state, the next draw
    // would reset it.
    gui.ForThisFrame();
    gui.color = color;
}

// Refers to the live list, which later draws extend and another frame's first call empties.
const std::vector<GuiCommand>& Gui::commands() {
    return gui.frame == gui.CurrentFrame() ? gui.commands : kNone;
}

}  // namespace engine
