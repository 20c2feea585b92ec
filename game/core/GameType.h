#pragma once
// A component type of the game, registered once, beside its class: the last lines of the class's
// source file name it for scenes.
//
//     namespace {
//     const GameType<FuelController> registration("FuelController");
//     }  // namespace
//
// A class that inherits the fields and methods of another registered class names it too:
// `GameType<Derived, Base>`. The object adds the type to the game's list before main() runs;
// RegisterGameTypes (game/Game.h) hands the list to an engine's type registry. Nothing refers to
// these objects, so the game's library is linked whole (game/CMakeLists.txt): otherwise a program
// would leave out every source file that holds only a component.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <typeinfo>

namespace Skylark {

struct GameTypeEntry {
    std::string name;
    const std::type_info* type;
    const std::type_info* base;
    void (*add)(engine::TypeRegistry& types, const std::string& name);
};

// Adds a type to the game's list. Runs before main(), from the GameType objects.
void AddGameType(GameTypeEntry entry);

template <class T, class Base = engine::Component>
class GameType {
public:
    explicit GameType(std::string name) {
        AddGameType({std::move(name), &typeid(T), &typeid(Base),
                     [](engine::TypeRegistry& types, const std::string& typeName) {
                         types.Add<T, Base>(typeName);
                     }});
    }
};

}  // namespace Skylark
