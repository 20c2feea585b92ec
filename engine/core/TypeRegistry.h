#pragma once
// Every component type registers itself once: its name, how to make one, its fields (public ones
// settable from scenes, private ones visible to the inspector) and the methods that scenes and
// the user interface bind by name. A class declares what it has in a static Reflect function:
//
//     static void Reflect(engine::TypeBuilder<FuelController>& type) {
//         type.Field("consumptionRate", &FuelController::consumptionRate)
//             .PrivateField("_isConsuming", &FuelController::_isConsuming)
//             .Method("HandleTakeOff", &FuelController::HandleTakeOff);
//     }

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/FieldRules.h"
#include "engine/core/internal/HookMask.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

namespace engine {

enum class MethodSignature { Void, Bool, Int, Float, String };
const char* SignatureName(MethodSignature signature);

// The argument of a bound call: none, or one bool, int, float or string.
using MethodArgument = std::variant<std::monostate, bool, int, float, std::string>;
// Reads an argument for this signature from JSON; throws FieldError when it does not fit.
MethodArgument ArgumentFromJson(MethodSignature signature, const Json& value);

struct MethodInfo {
    std::string name;
    MethodSignature signature = MethodSignature::Void;
    std::function<void(Component&, const MethodArgument&)> call;
    void Call(Component& target, const MethodArgument& argument) const { call(target, argument); }
};

struct FieldInfo {
    std::string name;
    std::string typeName;
    bool isPrivate = false;
    Json defaultValue;
    std::function<Json(const Component&, WriteContext&)> get;
    std::function<void(Component&, const Json&, ReadContext&)> set;
};

struct TypeInfo {
    std::string name;
    std::type_index cppType = typeid(void);
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;
    uint32_t hooks = 0;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    // Own fields and methods first, then the base class's.
    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
    // Base class fields first, in declaration order.
    std::vector<const FieldInfo*> AllFields() const;
    std::vector<const MethodInfo*> AllMethods() const;
    bool IsA(const TypeInfo& other) const;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F, class C>
    TypeBuilder& Field(std::string name, F C::*member) {
        return AddField(std::move(name), member, false);
    }
    // A public field whose value must keep `rule` (engine/core/FieldRules.h).
    template <class F, class C>
    TypeBuilder& Field(std::string name, F C::*member, std::type_identity_t<FieldRule<F>> rule) {
        AddField(std::move(name), member, false);
        return Require(std::move(rule));
    }
    // Shown by the inspector; a scene that sets it is an error.
    template <class F, class C>
    TypeBuilder& PrivateField(std::string name, F C::*member) {
        return AddField(std::move(name), member, true);
    }
    // An enumeration stored as its underlying integer, read from its names.
    template <class E, class C>
    TypeBuilder& EnumField(std::string name, E C::*member, EnumNames names, bool isPrivate = false);
    // A public field read and written through the class's own getter and setter, for settings
    // whose change must reach something beyond the member (a physics body, say): a scene, the
    // inspector or a script then sets it exactly as code calling the setter would.
    template <class F, class C>
    TypeBuilder& Property(std::string name, F (C::*getter)() const, void (C::*setter)(F));
    template <class F, class C>
    TypeBuilder& Property(std::string name, F (C::*getter)() const, void (C::*setter)(F),
                          std::type_identity_t<FieldRule<F>> rule) {
        Property(std::move(name), getter, setter);
        return Require(std::move(rule));
    }

    template <class C>
    TypeBuilder& Method(std::string name, void (C::*method)());
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*method)(bool));
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*method)(int));
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*method)(float));
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*method)(std::string));
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*method)(const std::string&));

private:
    template <class F, class C>
    TypeBuilder& AddField(std::string name, F C::*member, bool isPrivate);
    // The field added last refuses, before it is set, a value that breaks `rule`.
    template <class F>
    TypeBuilder& Require(FieldRule<F> rule);
    template <class Arg, class C, class M>
    TypeBuilder& AddMethod(std::string name, MethodSignature signature, M method);

    TypeInfo& info_;
};

class TypeRegistry {
public:
    // Registers T under a name; T::Reflect (when it has one) declares its fields and methods.
    // Base is an already registered class whose fields and methods T inherits.
    template <class T, class Base = Component>
    TypeInfo& Add(std::string name);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(const std::type_info& type) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(typeid(T));
    }
    // Sorted by name.
    std::vector<const TypeInfo*> All() const;

private:
    void CaptureDefaults(TypeInfo& info);
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
};

// --- templates ---

template <class T>
template <class F, class C>
TypeBuilder<T>& TypeBuilder<T>::AddField(std::string name, F C::*member, bool isPrivate) {
    static_assert(std::is_base_of_v<C, T>, "the field belongs to another class");
    FieldInfo field;
    field.name = std::move(name);
    field.typeName = FieldCodec<F>::Name();
    field.isPrivate = isPrivate;
    field.get = [member](const Component& c, WriteContext& context) {
        return FieldCodec<F>::Write(static_cast<const T&>(c).*member, context);
    };
    field.set = [member](Component& c, const Json& value, ReadContext& context) {
        FieldCodec<F>::Read(static_cast<T&>(c).*member, value, context);
    };
    info_.fields.push_back(std::move(field));
    return *this;
}

template <class T>
template <class F>
TypeBuilder<T>& TypeBuilder<T>::Require(FieldRule<F> rule) {
    FieldInfo& field = info_.fields.back();
    field.set = [set = std::move(field.set), rule = std::move(rule)](
                    Component& c, const Json& value, ReadContext& context) {
        F read{};
        FieldCodec<F>::Read(read, value, context);
        std::string problem = rule(read);
        if (!problem.empty()) throw FieldError(problem + ", got " + DescribeJson(value));
        set(c, value, context);
    };
    return *this;
}

template <class T>
template <class E, class C>
TypeBuilder<T>& TypeBuilder<T>::EnumField(std::string name, E C::*member, EnumNames names,
                                          bool isPrivate) {
    static_assert(std::is_enum_v<E>);
    FieldInfo field;
    field.name = std::move(name);
    field.typeName = "enum " + ShortTypeName(typeid(E));
    field.isPrivate = isPrivate;
    field.get = [member, names](const Component& c, WriteContext&) {
        return names.Write(static_cast<int>(static_cast<const T&>(c).*member));
    };
    field.set = [member, names](Component& c, const Json& value, ReadContext&) {
        static_cast<T&>(c).*member = static_cast<E>(names.Read(value));
    };
    info_.fields.push_back(std::move(field));
    return *this;
}

template <class T>
template <class F, class C>
TypeBuilder<T>& TypeBuilder<T>::Property(std::string name, F (C::*getter)() const,
                                         void (C::*setter)(F)) {
    static_assert(std::is_base_of_v<C, T>, "the property belongs to another class");
    FieldInfo field;
    field.name = std::move(name);
    field.typeName = FieldCodec<F>::Name();
    field.get = [getter](const Component& c, WriteContext& context) {
        return FieldCodec<F>::Write((static_cast<const T&>(c).*getter)(), context);
    };
    field.set = [getter, setter](Component& c, const Json& value, ReadContext& context) {
        T& self = static_cast<T&>(c);
        F read = (self.*getter)();
        FieldCodec<F>::Read(read, value, context);
        (self.*setter)(read);
    };
    info_.fields.push_back(std::move(field));
    return *this;
}

template <class T>
template <class Arg, class C, class M>
TypeBuilder<T>& TypeBuilder<T>::AddMethod(std::string name, MethodSignature signature, M method) {
    static_assert(std::is_base_of_v<C, T>, "the method belongs to another class");
    MethodInfo info;
    info.name = std::move(name);
    info.signature = signature;
    // Calling through the member pointer dispatches to the most derived override.
    info.call = [method](Component& target, const MethodArgument& argument) {
        T& self = static_cast<T&>(target);
        if constexpr (std::is_void_v<Arg>) {
            (void)argument;
            (self.*method)();
        } else {
            const Arg* value = std::get_if<Arg>(&argument);
            (self.*method)(value ? *value : Arg{});
        }
    };
    info_.methods.push_back(std::move(info));
    return *this;
}

template <class T>
template <class C>
TypeBuilder<T>& TypeBuilder<T>::Method(std::string name, void (C::*method)()) {
    return AddMethod<void, C>(std::move(name), MethodSignature::Void, method);
}
template <class T>
template <class C>
TypeBuilder<T>& TypeBuilder<T>::Method(std::string name, void (C::*method)(bool)) {
    return AddMethod<bool, C>(std::move(name), MethodSignature::Bool, method);
}
template <class T>
template <class C>
TypeBuilder<T>& TypeBuilder<T>::Method(std::string name, void (C::*method)(int)) {
    return AddMethod<int, C>(std::move(name), MethodSignature::Int, method);
}
template <class T>
template <class C>
TypeBuilder<T>& TypeBuilder<T>::Method(std::string name, void (C::*method)(float)) {
    return AddMethod<float, C>(std::move(name), MethodSignature::Float, method);
}
template <class T>
template <class C>
TypeBuilder<T>& TypeBuilder<T>::Method(std::string name, void (C::*method)(std::string)) {
    return AddMethod<std::string, C>(std::move(name), MethodSignature::String, method);
}
template <class T>
template <class C>
TypeBuilder<T>& TypeBuilder<T>::Method(std::string name, void (C::*method)(const std::string&)) {
    return AddMethod<std::string, C>(std::move(name), MethodSignature::String, method);
}

template <class T>
concept Reflectable = requires(TypeBuilder<T>& builder) { T::Reflect(builder); };

template <class T, class Base>
TypeInfo& TypeRegistry::Add(std::string name) {
    static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<Base, T>);
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cppType = typeid(T);
    info->base = std::is_same_v<Base, Component> ? nullptr : Find(typeid(Base));
    if constexpr (!std::is_abstract_v<T>) {
        info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        info->hooks = HookMask<T>();
    }
    if constexpr (Reflectable<T>) {
        TypeBuilder<T> builder(*info);
        T::Reflect(builder);
    }
    TypeInfo& added = *info;
    byType_[typeid(T)] = &added;
    byName_[name] = std::move(info);
    CaptureDefaults(added);
    return added;
}

}  // namespace engine
