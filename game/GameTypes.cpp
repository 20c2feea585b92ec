#include "game/GameTypes.h"

#include "game/core/MainManager.h"
#include "game/core/UIEventsPublisher.h"
#include "game/services/LoadFirstScene.h"

#include "engine/core/TypeRegistry.h"

void RegisterGameTypes(engine::TypeRegistry& types) {
    // MainManager registers once the platform services exist.
    types.Add<UIEventsPublisher>("UIEventsPublisher");
    types.Add<LoadFirstScene>("LoadFirstScene");
}
