#pragma once
// A HUD count of collected pickups: bind its OnCollected into the collectibles' OnCollected.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <string>

namespace engine {
class Text;
}

namespace Skylark {

class CollectibleCounter : public engine::Behaviour {
public:
    engine::Ref<engine::Text> counterText;
    std::string prefix;
    std::string postfix;
    int32_t count = 0;

    // A new counter starts from 0.
    void Awake() override { Reset(); }

    // Back to 0 (the text shows prefix + "0" + postfix).
    void Reset();
    void OnCollected();
    int32_t GetValue() const { return count; }

    static void Reflect(engine::TypeBuilder<CollectibleCounter>& type);

private:
    // Without its text the counter only reports the missing reference.
    bool HasText() const;
    void ShowCount();
};

}  // namespace Skylark
