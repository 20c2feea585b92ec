/*
 * Keeps the English text as a lookup key and writes its translation into the Text beside it.
 */
#include "game/presentation/LocalizedText.h"

#include "game/core/GameType.h"
#include "game/options/Localization.h"
#include "game/options/Options.h"

#include "engine/ui/Text.h"

namespace Skylark {

void LocalizedText::Awake() {
    text_ = GetComponent<engine::Text>();
    // Must come before Refresh, which overwrites the Text and with it the only copy of the
    // English.
    if (key.empty() && text_) key = text_->text;
    Refresh();
}

void LocalizedText::OnEnable() {
    // Catches up with a language picked while this was disabled and therefore unsubscribed.
    Refresh();
    Options::OnLanguageChangedEvent.Subscribe({this, &LocalizedText::Refresh});
}

void LocalizedText::OnDisable() {
    Options::OnLanguageChangedEvent.Unsubscribe({this, &LocalizedText::Refresh});
}

void LocalizedText::Refresh() {
    if (engine::Text* text = text_.get()) text->text = Localization::Translate(key);
}

void LocalizedText::Reflect(engine::TypeBuilder<LocalizedText>& type) {
    type.Field("key", &LocalizedText::key).Method("Refresh", &LocalizedText::Refresh);
}

namespace {
const GameType<LocalizedText> registration("LocalizedText");
}  // namespace

}  // namespace Skylark
