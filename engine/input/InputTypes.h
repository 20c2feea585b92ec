#pragma once
// Registers the input folder's components (TiltInput) with the type registry.

namespace engine {

class TypeRegistry;

void RegisterInputTypes(TypeRegistry& types);

}  // namespace engine
