/*
 * Defines the static object that registers UIEventsPublisher at program start.
 */
#include "game/core/UIEventsPublisher.h"

#include "game/core/GameType.h"

namespace {
const Skylark::GameType<UIEventsPublisher> registration("UIEventsPublisher");
}  // namespace
