/*
 * Enters the Animator component in the type registry, under the name "Animator".
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterAnimTypes(TypeRegistry& types) {
    types.Add<Animator>("Animator");
}

}  // namespace engine
