#include "engine/physics/PhysicsTypes.h"

namespace engine {

ComponentTypeList& PhysicsTypes() {
    // Made on first use: the module's registrations fill it before main().
    static ComponentTypeList types("physics");
    return types;
}

void RegisterPhysicsTypes(TypeRegistry& types) {
    PhysicsTypes().AddTo(types);
}

}  // namespace engine
