#pragma once
// Registers the physics components with their scene fields: Rigidbody, BoxCollider,
// SphereCollider, CapsuleCollider, MeshCollider, TerrainCollider and WheelCollider (and the
// Collider base whose fields they share).

namespace engine {

class TypeRegistry;

void RegisterPhysicsTypes(TypeRegistry& types);

}  // namespace engine
