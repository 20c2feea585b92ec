#pragma once
// The physics module's component types. Each registers itself at the end of its own source file
// (engine/core/ComponentType.h) on PhysicsTypes(); RegisterPhysicsTypes hands them to a registry,
// for a program or for this module's tests on their own.

#include "engine/core/ComponentType.h"

namespace engine {

ComponentTypeList& PhysicsTypes();
void RegisterPhysicsTypes(TypeRegistry& types);

}  // namespace engine
