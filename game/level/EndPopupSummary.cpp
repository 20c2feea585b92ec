/*
 * Fills in the end popup's lines from the values passed to Show, translating the labels and
 * leaving the numbers as they are. Each text is optional and is skipped when its reference is
 * empty.
 */
#include "game/level/EndPopupSummary.h"

#include "game/core/GameType.h"
#include "game/options/Localization.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <string>

namespace Skylark {

void EndPopupSummary::Show(bool completed, int32_t gameOverType, int32_t pickupsTaken,
                           int32_t pickupsTotal, int32_t bestScore) {
    if (causeText) {
        // A cause other than 0 or 1 hides the line. The text below is still set to the lives
        // message in that case, but stays out of sight, as it does for a completed level.
        bool known = gameOverType == 0 || gameOverType == 1;
        causeText->gameObject().SetActive(!completed && known);
        causeText->text =
            Localization::Translate(gameOverType == 0 ? "OUT OF FUEL" : "NO LIVES LEFT");
    }
    if (pickupsText)
        pickupsText->text = Localization::Translate("PICKUPS") + " " +
                            std::to_string(pickupsTaken) + " / " + std::to_string(pickupsTotal);
    if (bestText)
        bestText->text = Localization::Translate("BEST SCORE") + " " + std::to_string(bestScore);
}

void EndPopupSummary::Reflect(engine::TypeBuilder<EndPopupSummary>& type) {
    type.Field("causeText", &EndPopupSummary::causeText)
        .Field("pickupsText", &EndPopupSummary::pickupsText)
        .Field("bestText", &EndPopupSummary::bestText);
}

namespace {
const GameType<EndPopupSummary> registration("EndPopupSummary");
}  // namespace

}  // namespace Skylark
