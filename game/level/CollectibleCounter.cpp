/*
 * Counts pickups and rebuilds the displayed text after each change. Reset and OnCollected both
 * check for the text first, so without it the count does not move either.
 */
#include "game/level/CollectibleCounter.h"

#include "game/core/GameType.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"

#include <string>

namespace Skylark {

void CollectibleCounter::Reset() {
    if (!HasText()) return;
    count = 0;
    ShowCount();
}

void CollectibleCounter::OnCollected() {
    if (!HasText()) return;
    ++count;
    ShowCount();
}

bool CollectibleCounter::HasText() const {
    if (counterText) return true;
    engine::Log::Error("Counter Text Reference cannot be Null");
    return false;
}

// Uses the text unchecked, so callers must have passed HasText. A prefix of "x", a count of 3 and
// a postfix of "/9" show "x3/9".
void CollectibleCounter::ShowCount() {
    counterText->text = prefix + std::to_string(count) + postfix;
}

void CollectibleCounter::Reflect(engine::TypeBuilder<CollectibleCounter>& type) {
    type.Field("counterText", &CollectibleCounter::counterText)
        .Field("prefix", &CollectibleCounter::prefix)
        .Field("postfix", &CollectibleCounter::postfix)
        .Field("count", &CollectibleCounter::count)
        .Method("Reset", &CollectibleCounter::Reset)
        .Method("OnCollected", &CollectibleCounter::OnCollected);
}

namespace {
const GameType<CollectibleCounter> registration("CollectibleCounter");
}  // namespace

}  // namespace Skylark
