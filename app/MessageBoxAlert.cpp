#include "app/MessageBoxAlert.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>

namespace app {

void MessageBoxAlert::Present(const engine::Alert& alert) {
    SDL_MessageBoxButtonData button{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                                    0, alert.button.c_str()};
    SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, parent_, alert.title.c_str(),
                           alert.message.c_str(), 1, &button, nullptr};
    int pressed = 0;
    // A machine whose video driver cannot show a box (offscreen) answers at once, so the game
    // never waits on a dialog nobody can see.
    if (SDL_ShowMessageBox(&box, &pressed) != 0)
        engine::Log::Info(std::string("The alert could not be shown: ") + SDL_GetError());
    Press();
}

}  // namespace app
