/*
 * Switches one list of objects off and another on in a single Apply call, which Start makes itself
 * when applyOnStart is set.
 */
#include "game/menu/ShowAndHide.h"

#include "game/core/GameType.h"

#include "engine/core/GameObject.h"

void ShowAndHide::Start() {
    if (applyOnStart) Apply();
}

void ShowAndHide::Apply() {
    // Empty references are skipped, so either list may hold unset slots.
    for (const auto& object : hide)
        if (object) object->SetActive(false);
    for (const auto& object : show)
        if (object) object->SetActive(true);
}

void ShowAndHide::Reflect(engine::TypeBuilder<ShowAndHide>& type) {
    type.Field("show", &ShowAndHide::show)
        .Field("hide", &ShowAndHide::hide)
        .Field("applyOnStart", &ShowAndHide::applyOnStart)
        .Method("Apply", &ShowAndHide::Apply);
}

namespace {
const Skylark::GameType<ShowAndHide> registration("ShowAndHide");
}  // namespace
