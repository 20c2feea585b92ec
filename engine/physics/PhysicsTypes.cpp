/*
 * Hands the registry a string name for each physics component, passing Collider as a second type
 * for the five shapes built on it.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& types) {
    types.Add<Rigidbody>("Rigidbody");
    // Added ahead of the five shapes that name it as their base; Rigidbody and WheelCollider are
    // added without one.
    types.Add<Collider>("Collider");
    types.Add<BoxCollider, Collider>("BoxCollider");
    types.Add<SphereCollider, Collider>("SphereCollider");
    types.Add<CapsuleCollider, Collider>("CapsuleCollider");
    types.Add<MeshCollider, Collider>("MeshCollider");
    types.Add<TerrainCollider, Collider>("TerrainCollider");
    types.Add<WheelCollider>("WheelCollider");
}

}  // namespace engine
