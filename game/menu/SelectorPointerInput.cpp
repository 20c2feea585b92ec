/*
 * Forwards each frame to the SelectorManager on the same object; while that component is missing
 * or disabled, no pointer gesture is passed on.
 */
#include "game/menu/SelectorPointerInput.h"

#include "game/core/GameType.h"
#include "game/menu/SelectorManager.h"

void SelectorPointerInput::Update() {
    auto* selector = GetComponent<SelectorManager>();
    if (selector && selector->isActiveAndEnabled()) selector->SelectbyClick();
}

void SelectorPointerInput::Reflect(engine::TypeBuilder<SelectorPointerInput>&) {}

namespace {
const Skylark::GameType<SelectorPointerInput> registration("SelectorPointerInput");
}  // namespace
