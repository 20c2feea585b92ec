#pragma once
// A component type, registered once, beside its class: the last lines of the class's source file
// name it for scenes and put it on its module's list.
//
//     // engine/render/Camera.cpp
//     namespace {
//     const ComponentType<Camera> registration(RenderTypes(), "Camera");
//     }  // namespace
//
// A class that inherits the fields and methods of another registered class names it too:
// `ComponentType<Derived, Base>`. The object adds the type to the list before main() runs; the
// module hands its list to a type registry (RegisterRenderTypes, engine/render/RenderTypes.h).
// The game's components use the same lists through GameType (game/core/GameType.h).
//
// Nothing refers to these objects, so every module's library is linked whole
// (skylark_library in cmake/Warnings.cmake): otherwise a program would leave out every source
// file that holds only a component.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <typeinfo>
#include <vector>

namespace engine {

// The component types of one module. Made on first use by the module's function that returns
// it, so that the registrations of its source files can fill it before main().
class ComponentTypeList {
public:
    struct Entry {
        std::string name;
        const std::type_info* type;
        const std::type_info* base;
        void (*add)(TypeRegistry& types, const std::string& name);
    };

    // `owner` names the module in errors: "the render type Camera is registered twice".
    explicit ComponentTypeList(std::string owner) : owner_(std::move(owner)) {}

    void Add(Entry entry) { entries_.push_back(std::move(entry)); }
    // Registers every type of the list, in name order, each after the class it derives from.
    // Throws std::logic_error for a name listed twice, or a base class that is neither on the
    // list nor already in `types`.
    void AddTo(TypeRegistry& types) const;

    const std::string& owner() const { return owner_; }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::string owner_;
    std::vector<Entry> entries_;
};

template <class T, class Base = Component>
class ComponentType {
public:
    ComponentType(ComponentTypeList& list, std::string name) {
        list.Add({std::move(name), &typeid(T), &typeid(Base),
                  [](TypeRegistry& types, const std::string& typeName) {
                      types.Add<T, Base>(typeName);
                  }});
    }
};

}  // namespace engine
