/*
 * Looks up component types, fields and methods by name and checks JSON arguments against method
 * signatures. Each TypeInfo holds just its own members and points to its base, so the lookups
 * climb that chain from the most derived type. The registry finds a TypeInfo by registered name or
 * by C++ type. CaptureDefaults fills in the starting value of each field from a sample component.
 */
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

const char* SignatureName(MethodSignature signature) {
    switch (signature) {
        case MethodSignature::Void:
            return "()";
        case MethodSignature::Bool:
            return "(bool)";
        case MethodSignature::Int:
            return "(int)";
        case MethodSignature::Float:
            return "(float)";
        case MethodSignature::String:
            return "(string)";
    }
    return "()";
}

// The variant alternative returned must match the signature. A value of the wrong kind throws
// FieldError, except for Void, which ignores the value.
MethodArgument ArgumentFromJson(MethodSignature signature, const Json& value) {
    switch (signature) {
        case MethodSignature::Void:
            return std::monostate{};
        case MethodSignature::Bool: {
            if (!value.is_boolean())
                throw FieldError("expected true or false, got " + DescribeJson(value));
            return value.get<bool>();
        }
        case MethodSignature::Int: {
            // Goes by how the number is written: 3 passes, but 3.0 is held as a floating-point
            // number and is refused.
            if (!value.is_number_integer())
                throw FieldError("expected a whole number, got " + DescribeJson(value));
            return IntFromJson(value);
        }
        case MethodSignature::Float: {
            return FloatFromJson(value);
        }
        case MethodSignature::String: {
            if (!value.is_string())
                throw FieldError("expected a string, got " + DescribeJson(value));
            return value.get<std::string>();
        }
    }
    return std::monostate{};
}

// The own fields are searched before the base's, so a derived field hides a base field of the same
// name. The pointer leads into the TypeInfo's own list and is valid only as long as that list is
// unchanged.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const MethodInfo& m : t->methods)
            if (m.name == method) return &m;
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    // Base fields come first, so the list runs from the root type down to this one. Unlike
    // FindField, it keeps both fields when a derived type reuses a name.
    std::vector<const FieldInfo*> all = base ? base->AllFields() : std::vector<const FieldInfo*>{};
    for (const FieldInfo& f : fields)
        all.push_back(&f);
    return all;
}

std::vector<const MethodInfo*> TypeInfo::AllMethods() const {
    std::vector<const MethodInfo*> all =
        base ? base->AllMethods() : std::vector<const MethodInfo*>{};
    for (const MethodInfo& m : methods)
        all.push_back(&m);
    return all;
}

// Compares addresses, not names, so it relies on there being one TypeInfo per type. A type counts
// as being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(const std::type_info& type) const {
    // Matches the exact type only: an unregistered class derived from a registered one gives null,
    // not its base.
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> all;
    for (const auto& [name, info] : byName_)
        all.push_back(info.get());
    return all;
}

void TypeRegistry::CaptureDefaults(TypeInfo& info) {
    // A type that cannot be created gets no captured defaults.
    if (!info.create) return;
    // A fresh instance, never attached to an object, shows what a new component starts with.
    std::unique_ptr<Component> sample = info.create();
    // One context serves all the fields of the sample. Only the fields this type declares are
    // filled in; inherited ones belong to the base's TypeInfo and are not touched here.
    NamingWriteContext context;
    for (FieldInfo& field : info.fields)
        field.defaultValue = field.get(*sample, context);
}

}  // namespace engine
