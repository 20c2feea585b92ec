/*
 * Binds the TiltInput class to the name "TiltInput" in the given registry.
 */
#include "engine/input/InputTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/input/TiltInput.h"

namespace engine {

void RegisterInputTypes(TypeRegistry& types) {
    types.Add<TiltInput>("TiltInput");
}

}  // namespace engine
