#include "app/Runtime.h"

#include "game/GameTypes.h"

namespace app {

void RegisterAllTypes(engine::TypeRegistry& types) {
    RegisterGameTypes(types);
}

}  // namespace app
