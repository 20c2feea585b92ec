#pragma once
// Writes a text of the game's table (InterfaceTexts.h), in the player's language, into the Text
// on the same object, each time it is shown.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <string>

namespace Skylark {

class LocalizedText : public engine::Behaviour {
public:
    std::string key;

    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<LocalizedText>& type);
};

}  // namespace Skylark
