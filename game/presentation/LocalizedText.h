#pragma once
// A label in the language the game speaks: the Text on the same object shows the translation of
// its English text (Localization.h), from when it awakes and again whenever the player picks
// another language. Put one beside every fixed label; texts the game writes itself (scores,
// counts) take none.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <string>

namespace engine {
class Text;
}

namespace Skylark {

class LocalizedText : public engine::Behaviour {
public:
    // The English text; empty takes the Text's own when it awakes.
    std::string key;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Shows the translation now.
    void Refresh();

    static void Reflect(engine::TypeBuilder<LocalizedText>& type);

private:
    engine::Ref<engine::Text> text_;
};

}  // namespace Skylark
