#pragma once
// Which per-frame hooks a component class overrides, found at compile time: the engine keeps a
// list per hook and never visits a component whose class leaves the hook alone.

#include <cstdint>
#include <type_traits>

namespace engine {

class Component;

enum HookBit : uint32_t {
    kHookUpdate = 1u << 0,
    kHookFixedUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
    kHookOnGUI = 1u << 3,
};

// A class that declares a hook has &T::Hook of its own member-pointer type; one that inherits
// the base's empty hook has Component's.
template <class T>
constexpr uint32_t HookMask() {
    uint32_t bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) bits |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        bits |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        bits |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>) bits |= kHookOnGUI;
    return bits;
}

}  // namespace engine
