/*
 * Turns the JSON call list of an event into BoundCall records and back, and runs such a record.
 * Reading goes in a fixed order: the target object, the component type, the method, then the
 * argument, because each step is checked against the result of the one before it. The type and
 * method pointers found there stay in the record. The component itself is not kept; it is looked
 * up again on each run, since the target may have lost it in the meantime.
 */
#include "engine/core/EventBinding.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <fmt/format.h>

namespace engine {

namespace {

// A component may carry no registered type; it is passed over here, so bound calls cannot reach it
// even when its class matches.
Component* FindComponentOf(const GameObject& object, const TypeInfo& type) {
    for (const auto& component : object.components())
        if (component->type() && component->type()->IsA(type)) return component.get();
    return nullptr;
}

std::string MethodList(const TypeInfo& type) {
    std::string list;
    for (const MethodInfo* method : type.AllMethods())
        list += (list.empty() ? "" : ", ") + method->name + SignatureName(method->signature);
    return list.empty() ? "none" : list;
}

std::string RequiredString(const Json& entry, const char* key) {
    // The contains() test has to come first: operator[] on a const Json with a missing key is
    // undefined behaviour, not null.
    if (!entry.contains(key) || !entry[key].is_string())
        throw FieldError(fmt::format("\"{}\" is a name, and every call has one", key));
    return entry[key].get<std::string>();
}

// Settles where the method's parameter comes from: nowhere for Void, the fixed argument when one
// is given, otherwise the event's value. Needs call.resolved to be set already.
void ReadArgument(BoundCall& call, const Json& entry, std::optional<MethodSignature> eventValue) {
    MethodSignature wanted = call.resolved->signature;
    bool given = entry.contains("argument");
    if (wanted == MethodSignature::Void) {
        if (given) throw FieldError(fmt::format("{} takes no \"argument\"", call.method));
        return;
    }
    if (given) {
        call.argument = ArgumentFromJson(wanted, entry["argument"]);
        return;
    }
    // The types must match exactly: a float event does not feed an int method. An empty optional
    // differs from every signature, so an event without a value ends in this error too.
    if (eventValue != wanted)
        throw FieldError(
            fmt::format("{}{} needs an \"argument\"", call.method, SignatureName(wanted)));
    call.passesEventValue = true;
}

// A name may be registered with several signatures (a click handler for buttons and one taking
// a toggle's state): the call takes the one its argument fits, else the one taking the event's
// value, else the one without a parameter; the first registered when none fits.
const MethodInfo* ResolveMethod(const TypeInfo& type, const std::string& name, const Json& entry,
                                std::optional<MethodSignature> eventValue) {
    std::vector<const MethodInfo*> named;
    // Goes from the named type up to its bases, so a derived class's methods come before inherited
    // ones and win when several fit.
    for (const TypeInfo* t = &type; t; t = t->base)
        for (const MethodInfo& method : t->methods)
            if (method.name == name) named.push_back(&method);
    // A single candidate is returned without testing whether it fits; ReadArgument then reports
    // the mismatch with a precise message.
    if (named.size() <= 1) return named.empty() ? nullptr : named.front();
    auto fits = [&](const MethodInfo* method) {
        if (entry.contains("argument")) {
            if (method->signature == MethodSignature::Void) return false;
            try {
                // A trial conversion: the result is dropped, only whether it throws matters.
                // ReadArgument converts again for the chosen method.
                ArgumentFromJson(method->signature, entry["argument"]);
                return true;
            } catch (const FieldError&) {
                return false;
            }
        }
        // False for every method when the event carries no value, which leaves the choice to the
        // search for a Void method below.
        return method->signature == eventValue;
    };
    for (const MethodInfo* method : named)
        if (fits(method)) return method;
    for (const MethodInfo* method : named)
        if (method->signature == MethodSignature::Void && !entry.contains("argument"))
            return method;
    // Reached only when nothing fits, so ReadArgument will throw for this method. Returning null
    // instead would wrongly report that no method has the name.
    return named.front();
}

BoundCall ReadCall(const Json& entry, ReadContext& context,
                   std::optional<MethodSignature> eventValue) {
    if (!entry.is_object())
        throw FieldError("a call is an object with target, component and method");
    // Refusing other keys turns a misspelling such as "arguments" into an error instead of a call
    // that quietly lacks its argument.
    for (const auto& [key, value] : entry.items())
        if (key != "target" && key != "component" && key != "method" && key != "argument")
            throw FieldError("unknown key \"" + key +
                             "\" (expected target, component, method, argument)");
    BoundCall call;
    // A missing key becomes null JSON, which resolves to no object, so a missing and a null target
    // share the error below.
    GameObject* target = context.ResolveObject(entry.value("target", Json()));
    if (!target) throw FieldError("a call needs a \"target\" object");
    call.target = target;
    call.component = RequiredString(entry, "component");
    call.method = RequiredString(entry, "method");
    call.type = Engine::Current().types().Find(call.component);
    if (!call.type) throw FieldError("unknown component type \"" + call.component + "\"");
    // Only presence is checked and the component found is dropped. The target's components must
    // therefore be attached before its callers' events are read.
    if (!FindComponentOf(*target, *call.type))
        throw FieldError(
            fmt::format("object \"{}\" has no {} component", target->name(), call.component));
    call.resolved = ResolveMethod(*call.type, call.method, entry, eventValue);
    if (!call.resolved)
        throw FieldError(fmt::format("{} has no method \"{}\" (it has: {})", call.component,
                                     call.method, MethodList(*call.type)));
    ReadArgument(call, entry, eventValue);
    return call;
}

}  // namespace

void BoundCall::Invoke(const MethodArgument& eventValue) const {
    GameObject* object = target.get();
    if (!object || !type || !resolved) return;
    Component* component = FindComponentOf(*object, *type);
    if (!component) return;
    // The pointer was matched by type above, which is what lets the registered method be called on
    // a plain Component.
    resolved->Call(*component, passesEventValue ? eventValue : argument);
}

namespace detail {

std::vector<BoundCall> ReadBoundCalls(const Json& j, ReadContext& context,
                                      std::optional<MethodSignature> eventValue) {
    // Null counts as an event with no calls, not as an error.
    if (j.is_null()) return {};
    if (!j.is_array()) throw FieldError("expected a list of calls, got " + DescribeJson(j));
    // Returned only when every call has been read. One bad call throws before SetCalls runs, so
    // the event keeps the calls it had.
    std::vector<BoundCall> calls;
    for (size_t i = 0; i < j.size(); ++i) {
        try {
            calls.push_back(ReadCall(j[i], context, eventValue));
        } catch (const FieldError& e) {
            // The index counts from 0, so the second call in the list is reported as "call 1:
            // ...".
            throw FieldError(fmt::format("call {}: {}", i, e.what()));
        }
    }
    return calls;
}

Json WriteBoundCalls(const std::vector<BoundCall>& calls, WriteContext& context) {
    Json list = Json::array();
    for (const BoundCall& call : calls) {
        if (!call.target) continue;  // a call to a destroyed object would not read back
        Json entry = {{"target", context.WriteObject(call.target.get())},
                      {"component", call.component},
                      {"method", call.method}};
        // An empty argument writes no key. That covers both a Void method and one fed by the
        // event's value; passesEventValue is not stored, as reading works it out again.
        std::visit(
            [&entry](const auto& value) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(value)>, std::monostate>)
                    entry["argument"] = value;
            },
            call.argument);
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace detail

}  // namespace engine
