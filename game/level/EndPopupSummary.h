#pragma once
// The end popup's account of the level: why it failed (out of fuel, no lives left), the pickups
// taken out of the level's total, and the player's best score for the level.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>

namespace engine {
class Text;
}

namespace Skylark {

class EndPopupSummary : public engine::Behaviour {
public:
    // The failure's cause, shown for a failed level only.
    engine::Ref<engine::Text> causeText;
    // "PICKUPS 5 / 12" and "BEST SCORE 1800".
    engine::Ref<engine::Text> pickupsText;
    engine::Ref<engine::Text> bestText;

    // `gameOverType`: the failure's cause, 0 fuel, 1 lives.
    void Show(bool completed, int32_t gameOverType, int32_t pickupsTaken, int32_t pickupsTotal,
              int32_t bestScore);

    static void Reflect(engine::TypeBuilder<EndPopupSummary>& type);
};

}  // namespace Skylark
