#pragma once
// Registers the user interface's components with the type registry.

namespace engine {

class TypeRegistry;

void RegisterUiTypes(TypeRegistry& types);

}  // namespace engine
