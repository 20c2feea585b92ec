#include "game/presentation/LocalizedText.h"

#include "game/core/GameType.h"
#include "game/presentation/InterfaceTexts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace Skylark {

void LocalizedText::OnEnable() {
    if (auto* text = GetComponent<engine::Text>()) text->text = InterfaceText(key);
}

void LocalizedText::Reflect(engine::TypeBuilder<LocalizedText>& type) {
    type.Field("key", &LocalizedText::key);
}

namespace {
const GameType<LocalizedText> registration("LocalizedText");
}  // namespace

}  // namespace Skylark
