#pragma once
// A component type of the game, registered once, beside its class: the last lines of the class's
// source file name it for scenes.
//
//     namespace {
//     const GameType<FuelController> registration("FuelController");
//     }  // namespace
//
// A class that inherits the fields and methods of another registered class names it too:
// `GameType<Derived, Base>`. It is the engine's registration (engine/core/ComponentType.h) on the
// game's list: the object adds the type to the list before main() runs, and RegisterGameTypes
// (game/Game.h) hands the list to an engine's type registry. Nothing refers to these objects, so
// the game's library is linked whole (game/CMakeLists.txt): otherwise a program would leave out
// every source file that holds only a component.

#include "engine/core/ComponentType.h"

#include <string>

namespace Skylark {

// The game's component types, filled by the GameType objects before main().
engine::ComponentTypeList& GameTypes();

template <class T, class Base = engine::Component>
class GameType : public engine::ComponentType<T, Base> {
public:
    explicit GameType(std::string name)
        : engine::ComponentType<T, Base>(GameTypes(), std::move(name)) {}
};

}  // namespace Skylark
