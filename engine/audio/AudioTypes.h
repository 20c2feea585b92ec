#pragma once

namespace engine {

class TypeRegistry;

// Registers AudioSource and AudioListener.
void RegisterAudioTypes(TypeRegistry& types);

}  // namespace engine
