#pragma once

namespace engine {
class TypeRegistry;

// Registers the animation components: Animator.
void RegisterAnimTypes(TypeRegistry& types);
}  // namespace engine
