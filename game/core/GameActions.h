#pragma once
// The callback every event channel carries: no argument, no result, bound to one method of one
// object (or to a free function). Two actions are equal when they name the same target and the
// same method, which is how a handler is found again to unsubscribe it.

#include <cstring>
#include <type_traits>

class SimpleAction {
public:
    SimpleAction() = default;

    // Calling a virtual method through the action runs the most derived override.
    template <class Target>
    SimpleAction(Target* target, void (Target::*method)()) : target_(target), call_(&CallMember<Target>) {
        static_assert(sizeof(method) <= sizeof(storage_));
        std::memcpy(storage_, &method, sizeof(method));
    }

    explicit SimpleAction(void (*function)()) : call_(&CallFree) {
        std::memcpy(storage_, &function, sizeof(function));
    }

    void operator()() const { call_(target_, storage_); }
    explicit operator bool() const { return call_ != nullptr; }

    bool operator==(const SimpleAction& other) const {
        return target_ == other.target_ && call_ == other.call_ &&
               std::memcmp(storage_, other.storage_, sizeof(storage_)) == 0;
    }

private:
    struct Unknown;
    using Storage = unsigned char[sizeof(void (Unknown::*)())];

    template <class Target>
    static void CallMember(void* target, const Storage& storage) {
        void (Target::*method)();
        std::memcpy(&method, storage, sizeof(method));
        (static_cast<Target*>(target)->*method)();
    }
    static void CallFree(void*, const Storage& storage) {
        void (*function)();
        std::memcpy(&function, storage, sizeof(function));
        function();
    }

    void* target_ = nullptr;
    void (*call_)(void*, const Storage&) = nullptr;
    alignas(void (Unknown::*)()) Storage storage_{};
};

// Declares the shared callback type; holds no state.
class GameActions {
public:
    using SimpleAction = ::SimpleAction;
};
