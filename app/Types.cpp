/*
 * Hands one registry to the engine's modules in turn and then to the game, filling it with the
 * component types that lookups by name, such as those of the script commands, can find.
 */
#include "app/Runtime.h"

#include "game/Game.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/input/InputTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace app {

void RegisterAllTypes(engine::TypeRegistry& types) {
    // Engine types first: game classes may derive from them.
    engine::RegisterInputTypes(types);
    engine::RegisterUiTypes(types);
    engine::RegisterPhysicsTypes(types);
    engine::RegisterAudioTypes(types);
    engine::RegisterRenderTypes(types);
    engine::RegisterAnimTypes(types);
    Skylark::RegisterGameTypes(types);
}

}  // namespace app
