#pragma once
// How each kind of field value is written to and read from JSON: by scene files, by cloning,
// by the inspector dump and by the input script's `set`.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

using Json = nlohmann::json;

class GameObject;
class Component;

// A value that does not fit its field; the caller adds the file, object and field.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Turns references found in JSON into live objects.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    // Null JSON means no object; an unknown reference throws FieldError.
    virtual GameObject* ResolveObject(const Json& reference) = 0;
};

// Turns live objects into references for the JSON being written.
class WriteContext {
public:
    virtual ~WriteContext() = default;
    virtual Json WriteObject(const GameObject* object) = 0;
};

// Writes references as the object's name: what the inspector dump shows.
class NamingWriteContext : public WriteContext {
public:
    Json WriteObject(const GameObject* object) override;
};

std::string DescribeJson(const Json& value);
// The class name without its namespace, as "FuelController".
std::string ShortTypeName(const std::type_info& type);

// A JSON number as each C++ type holds it; throws FieldError when it is not a number or does
// not fit (a whole number past the int range, a float past its range), so that content can
// never carry an overflowed or infinite value into the game's maths.
int IntFromJson(const Json& j);
float FloatFromJson(const Json& j);
double DoubleFromJson(const Json& j);

template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static std::string Name() { return "bool"; }
    static Json Write(const bool& v, WriteContext&) { return v; }
    static void Read(bool& v, const Json& j, ReadContext&) {
        if (!j.is_boolean()) throw FieldError("expected true or false, got " + DescribeJson(j));
        v = j.get<bool>();
    }
};

// A flag written from another thread (a platform callback) reads and writes like a bool.
template <>
struct FieldCodec<std::atomic<bool>> {
    static std::string Name() { return "bool"; }
    static Json Write(const std::atomic<bool>& v, WriteContext&) { return v.load(); }
    static void Read(std::atomic<bool>& v, const Json& j, ReadContext& context) {
        bool value = false;
        FieldCodec<bool>::Read(value, j, context);
        v.store(value);
    }
};

template <>
struct FieldCodec<int> {
    static std::string Name() { return "int"; }
    static Json Write(const int& v, WriteContext&) { return v; }
    static void Read(int& v, const Json& j, ReadContext&) { v = IntFromJson(j); }
};

template <>
struct FieldCodec<float> {
    static std::string Name() { return "float"; }
    static Json Write(const float& v, WriteContext&) { return v; }
    static void Read(float& v, const Json& j, ReadContext&) { v = FloatFromJson(j); }
};

template <>
struct FieldCodec<double> {
    static std::string Name() { return "double"; }
    static Json Write(const double& v, WriteContext&) { return v; }
    static void Read(double& v, const Json& j, ReadContext&) { v = DoubleFromJson(j); }
};

template <>
struct FieldCodec<std::string> {
    static std::string Name() { return "string"; }
    static Json Write(const std::string& v, WriteContext&) { return v; }
    static void Read(std::string& v, const Json& j, ReadContext&) {
        if (!j.is_string()) throw FieldError("expected a string, got " + DescribeJson(j));
        v = j.get<std::string>();
    }
};

// Numbers in a fixed-size array; `count` is 2, 3 or 4.
void ReadFloats(float* out, int count, const Json& j);

template <>
struct FieldCodec<Vector2> {
    static std::string Name() { return "Vector2"; }
    static Json Write(const Vector2& v, WriteContext&) { return Json::array({v.x, v.y}); }
    static void Read(Vector2& v, const Json& j, ReadContext&) { ReadFloats(&v.x, 2, j); }
};

template <>
struct FieldCodec<Vector3> {
    static std::string Name() { return "Vector3"; }
    static Json Write(const Vector3& v, WriteContext&) { return Json::array({v.x, v.y, v.z}); }
    static void Read(Vector3& v, const Json& j, ReadContext&) { ReadFloats(&v.x, 3, j); }
};

template <>
struct FieldCodec<Vector4> {
    static std::string Name() { return "Vector4"; }
    static Json Write(const Vector4& v, WriteContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
    static void Read(Vector4& v, const Json& j, ReadContext&) { ReadFloats(&v.x, 4, j); }
};

// Written as [x, y, z, w]; read from that or from Euler angles [x, y, z] in degrees.
template <>
struct FieldCodec<Quaternion> {
    static std::string Name() { return "Quaternion"; }
    static Json Write(const Quaternion& q, WriteContext&) {
        return Json::array({q.x, q.y, q.z, q.w});
    }
    static void Read(Quaternion& q, const Json& j, ReadContext&);
};

// [r, g, b], [r, g, b, a] (0..1) or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static std::string Name() { return "Color"; }
    static Json Write(const Color& c, WriteContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
    static void Read(Color& c, const Json& j, ReadContext&);
};

template <>
struct FieldCodec<Ref<GameObject>> {
    static std::string Name() { return "GameObject"; }
    static Json Write(const Ref<GameObject>& r, WriteContext& context);
    static void Read(Ref<GameObject>& r, const Json& j, ReadContext& context);
};

// A component reference names its object; the field's type picks the component on it.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<!std::is_same_v<T, GameObject>>> {
    static std::string Name() { return ShortTypeName(typeid(T)); }
    static Json Write(const Ref<T>& r, WriteContext& context);
    static void Read(Ref<T>& r, const Json& j, ReadContext& context);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string Name() { return "list<" + FieldCodec<T>::Name() + ">"; }
    static Json Write(const std::vector<T>& list, WriteContext& context) {
        Json out = Json::array();
        for (const T& item : list)
            out.push_back(FieldCodec<T>::Write(item, context));
        return out;
    }
    static void Read(std::vector<T>& list, const Json& j, ReadContext& context) {
        if (!j.is_array()) throw FieldError("expected a list, got " + DescribeJson(j));
        std::vector<T> read(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                FieldCodec<T>::Read(read[i], j[i], context);
            } catch (const FieldError& e) {
                throw FieldError("item " + std::to_string(i) + ": " + e.what());
            }
        }
        list = std::move(read);
    }
};

// Values written as JSON objects of named keys (a model's part, a material): a key left out
// keeps the value's default, a key the value does not have is an error.
// Reads `object[key]` into `value` when the key is there; an error names the key.
template <class T>
void ReadKeyIfPresent(const Json& object, const char* key, T& value, ReadContext& context) {
    auto found = object.find(key);
    if (found == object.end()) return;
    try {
        FieldCodec<T>::Read(value, *found, context);
    } catch (const FieldError& e) {
        throw FieldError(std::string("\"") + key + "\": " + e.what());
    }
}
// Throws unless `j` is an object whose keys are all among `known`; `what` names the value
// ("a part") in the message.
void CheckObjectKeys(const Json& j, const std::string& what, const std::vector<std::string>& known);

// Enumerations are read from their names (or numbers) with a names table given at registration.
struct EnumNames {
    std::vector<std::string> names;
    Json Write(int value) const;
    int Read(const Json& j) const;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

template <class T>
Json FieldCodec<Ref<T>, std::enable_if_t<!std::is_same_v<T, GameObject>>>::Write(
    const Ref<T>& r, WriteContext& context) {
    T* target = r.get();
    return context.WriteObject(target ? &target->gameObject() : nullptr);
}

template <class T>
void FieldCodec<Ref<T>, std::enable_if_t<!std::is_same_v<T, GameObject>>>::Read(
    Ref<T>& r, const Json& j, ReadContext& context) {
    GameObject* object = context.ResolveObject(j);
    if (!object) {
        r = nullptr;
        return;
    }
    T* component = object->GetComponent<T>();
    if (!component)
        throw FieldError("object \"" + object->name() + "\" has no component of the field's type");
    r = component;
}

}  // namespace engine
