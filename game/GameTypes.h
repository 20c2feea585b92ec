#pragma once

namespace engine {
class TypeRegistry;
}

// Registers every component type of the game.
void RegisterGameTypes(engine::TypeRegistry& types);
