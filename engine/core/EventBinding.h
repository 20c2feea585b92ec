#pragma once
// An event a widget raises (a button's click, a toggle's new state, a slider's new value) and
// what it calls: calls bound in content, by object, component type and method name, and
// listeners added in code. Bound calls run first, in content order, then listeners in the
// order they were added. In content an event is a list of calls:
//
//     "onClick": [{"target": 12, "component": "PauseController", "method": "Pause"},
//                 {"target": 3, "component": "LevelMenu", "method": "LoadLevel", "argument": 2}]
//
// A method with no parameter takes no "argument". A method with a parameter takes a fixed
// "argument" of its type, or, when it has none and the event carries a value of the method's
// type (a toggle's bool, a slider's float), that value. A bad call is an error when the
// content is read. The component is the first one on the target that is of the named type or
// derives from it; the method's most derived override runs.

#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;

// One call bound in content.
struct BoundCall {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    // The fixed argument; empty (monostate) for a method without one or one that gets the
    // event's value.
    MethodArgument argument;
    bool passesEventValue = false;
    // Found when the call is read.
    const TypeInfo* type = nullptr;
    const MethodInfo* resolved = nullptr;

    // Runs the call with the event's value (monostate for an event without one). A target that
    // is gone, or no longer has the component, is skipped.
    void Invoke(const MethodArgument& eventValue) const;
};

namespace detail {
// Reads the calls of one event; `eventValue` is the signature of the value the event carries
// (nothing for an event without one). Throws FieldError.
std::vector<BoundCall> ReadBoundCalls(const Json& j, ReadContext& context,
                                      std::optional<MethodSignature> eventValue);
Json WriteBoundCalls(const std::vector<BoundCall>& calls, WriteContext& context);

template <class T>
inline constexpr bool kAlwaysFalse = false;

template <class T>
constexpr MethodSignature SignatureOf() {
    if constexpr (std::is_same_v<T, bool>)
        return MethodSignature::Bool;
    else if constexpr (std::is_same_v<T, int>)
        return MethodSignature::Int;
    else if constexpr (std::is_same_v<T, float>)
        return MethodSignature::Float;
    else if constexpr (std::is_same_v<T, std::string>)
        return MethodSignature::String;
    else
        static_assert(kAlwaysFalse<T>, "an event carries a bool, int, float or string");
}
}  // namespace detail

// Args is empty or one of bool, int, float, std::string.
template <class... Args>
class EventBinding {
    static_assert(sizeof...(Args) <= 1, "an event carries at most one value");

  public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = uint64_t;

    // Runs the bound calls, then the listeners. A listener added or removed meanwhile takes
    // effect from the next raise.
    void Invoke(Args... args) const {
        MethodArgument value = MakeArgument(args...);
        std::vector<BoundCall> calls = calls_;
        for (const BoundCall& call : calls)
            call.Invoke(value);
        std::vector<Entry> listeners = listeners_;
        for (const Entry& entry : listeners)
            entry.listener(args...);
    }

    ListenerId AddListener(Listener listener) {
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    // Listeners added in code only; the bound calls stay.
    void RemoveAllListeners() { listeners_.clear(); }

    const std::vector<BoundCall>& calls() const { return calls_; }
    void SetCalls(std::vector<BoundCall> calls) { calls_ = std::move(calls); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    static std::optional<MethodSignature> ValueSignature() {
        if constexpr (sizeof...(Args) == 0)
            return std::nullopt;
        else
            return detail::SignatureOf<std::decay_t<Args>...>();
    }

  private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    static MethodArgument MakeArgument() { return std::monostate{}; }
    template <class T>
    static MethodArgument MakeArgument(const T& value) {
        return MethodArgument(value);
    }

    std::vector<BoundCall> calls_;
    std::vector<Entry> listeners_;
    ListenerId lastId_ = 0;
};

template <class... Args>
struct FieldCodec<EventBinding<Args...>> {
    static std::string Name() {
        std::optional<MethodSignature> value = EventBinding<Args...>::ValueSignature();
        return value ? std::string("event") + SignatureName(*value) : "event";
    }
    static Json Write(const EventBinding<Args...>& event, WriteContext& context) {
        return detail::WriteBoundCalls(event.calls(), context);
    }
    static void Read(EventBinding<Args...>& event, const Json& j, ReadContext& context) {
        event.SetCalls(detail::ReadBoundCalls(j, context, EventBinding<Args...>::ValueSignature()));
    }
};

}  // namespace engine
