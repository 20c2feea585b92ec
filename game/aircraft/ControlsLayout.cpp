/*
 * Asks the platform and touch state afresh on every call, caching nothing.
 */
#include "game/aircraft/ControlsLayout.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

bool ControlsLayout::IsPhoneLayout() {
    return engine::Application::isMobilePlatform() || engine::Input::touchScreenUsed();
}
