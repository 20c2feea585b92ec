#pragma once
// The native alert on the desktop: an SDL message box over the game's window. It blocks until
// the player answers, then presses the alert's button.

#include "engine/platform/AlertDialog.h"

struct SDL_Window;

namespace app {

class MessageBoxAlert : public engine::AlertDialog {
public:
    explicit MessageBoxAlert(SDL_Window* parent) : parent_(parent) {}

protected:
    void Present(const engine::Alert& alert) override;

private:
    SDL_Window* parent_;
};

}  // namespace app
