#include "engine/core/Engine.h"

namespace engine {

// The core has no components of its own; the other engine folders register theirs.
void RegisterCoreTypes(TypeRegistry&) {}

}  // namespace engine
