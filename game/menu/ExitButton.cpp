/*
 * Ends the application when Activate is called, and exposes that method by name through
 * reflection.
 */
#include "game/menu/ExitButton.h"

#include "game/core/GameType.h"

#include "engine/core/Engine.h"

void ExitButton::Activate() {
    engine::Application::Quit();
}

void ExitButton::Reflect(engine::TypeBuilder<ExitButton>& type) {
    type.Method("Activate", &ExitButton::Activate);
}

namespace {
const Skylark::GameType<ExitButton> registration("ExitButton");
}  // namespace
