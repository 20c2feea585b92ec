#include "engine/core/FieldCodec.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace engine {

std::string DescribeJson(const Json& value) {
    // Text from outside (a script's bare word) may hold bytes that are not UTF-8: they show as
    // U+FFFD rather than throwing out of the message meant to describe them.
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // The demangled name is allocated with malloc, so it has to be released with std::free and not
    // delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Keeps what follows the last "::": for "game::ui::Menu" it is found at 8, and the text from
    // 10 on is "Menu".
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

Json NamingWriteContext::WriteObject(const GameObject* object) {
    return object ? Json(object->name()) : Json(nullptr);
}

int IntFromJson(const Json& j) {
    // Unsigned has to be tested first, because is_number_integer() is true for unsigned values as
    // well and a huge one would wrap in int64_t. 3000000000 lands here, exceeds the int maximum
    // and falls through to the error below.
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max()))
            return static_cast<int>(j.get<uint64_t>());
    } else if (j.is_number_integer()) {
        int64_t value = j.get<int64_t>();
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
            return static_cast<int>(value);
    } else if (j.is_number_float()) {
        double d = j.get<double>();
        // Accepts 2.0 as 2 and refuses 2.5. The size test comes before the cast, since casting a
        // double outside the int range is undefined; NaN fails the first test and infinity the
        // second.
        if (std::floor(d) == d && std::fabs(d) < 2147483648.0) return static_cast<int>(d);
    }
    if (j.is_number())
        throw FieldError("expected a whole number from -2147483648 to 2147483647, got " +
                         DescribeJson(j));
    throw FieldError("expected a whole number, got " + DescribeJson(j));
}

double DoubleFromJson(const Json& j) {
    if (!j.is_number()) throw FieldError("expected a number, got " + DescribeJson(j));
    double d = j.get<double>();
    // JSON text has no infinity or NaN, but a Json value built in code can hold one.
    if (!std::isfinite(d)) throw FieldError("expected a finite number, got " + DescribeJson(j));
    return d;
}

float FloatFromJson(const Json& j) {
    double d = DoubleFromJson(j);
    // Tested before narrowing: 1e39 is a finite double but lies outside float, where the cast
    // would be undefined.
    if (std::fabs(d) > std::numeric_limits<float>::max())
        throw FieldError("expected a number within +-3.4e38, got " + DescribeJson(j));
    return static_cast<float>(d);
}

// Writes into out item by item, so after a throw the earlier items may already be replaced.
void ReadFloats(float* out, int count, const Json& j) {
    if (!j.is_array() || static_cast<int>(j.size()) != count)
        throw FieldError("expected a list of " + std::to_string(count) + " numbers, got " +
                         DescribeJson(j));
    for (int i = 0; i < count; ++i) {
        // Thrown outside the try block, so a wrong kind of item is reported against the whole
        // list; only range errors get the "item N" prefix.
        if (!j[i].is_number())
            throw FieldError("expected a list of " + std::to_string(count) + " numbers, got " +
                             DescribeJson(j));
        try {
            out[i] = FloatFromJson(j[i]);
        } catch (const FieldError& e) {
            throw FieldError("item " + std::to_string(i) + ": " + e.what());
        }
    }
}

void FieldCodec<Quaternion>::Read(Quaternion& q, const Json& j, ReadContext&) {
    if (j.is_array() && j.size() == 3) {
        Vector3 degrees;
        ReadFloats(&degrees.x, 3, j);
        q = Euler(degrees);
        return;
    }
    float xyzw[4];
    ReadFloats(xyzw, 4, j);
    Quaternion read(xyzw[3], xyzw[0], xyzw[1], xyzw[2]);
    // Normalising a length of 0, or one too small or large to square, gives no rotation.
    double length = std::sqrt(double{read.w} * read.w + double{read.x} * read.x +
                              double{read.y} * read.y + double{read.z} * read.z);
    if (!(length > 1e-6) || !std::isfinite(length))
        throw FieldError("a rotation [x, y, z, w] needs a length other than 0, got " +
                         DescribeJson(j));
    float floatLength = glm::length(read);
    if (std::isfinite(floatLength) && floatLength > 0) {
        q = glm::normalize(read);
        return;
    }
    // Parts too large (or small) for their squares to fit a float.
    q = Quaternion(static_cast<float>(read.w / length), static_cast<float>(read.x / length),
                   static_cast<float>(read.y / length), static_cast<float>(read.z / length));
}

namespace {
bool ParseHexColor(const std::string& text, Color& c) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Every digit is checked up front because std::stoi accepts signs and spaces, stops quietly at
    // a bad character, and throws something other than FieldError when it finds no digit.
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    auto channel = [&](size_t at) {
        return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f;
    };
    // "#ff8000" gives 255/255 = 1, 128/255 = about 0.5, and 0, with alpha 1 because the short form
    // has no fourth pair.
    c = {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
    return true;
}
}  // namespace

void FieldCodec<Color>::Read(Color& c, const Json& j, ReadContext&) {
    if (j.is_string() && ParseHexColor(j.get<std::string>(), c)) return;
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1 and keeps that value when the list has only three numbers.
        float rgba[4] = {1, 1, 1, 1};
        ReadFloats(rgba, static_cast<int>(j.size()), j);
        c = {rgba[0], rgba[1], rgba[2], rgba[3]};
        return;
    }
    throw FieldError("expected a colour as [r, g, b], [r, g, b, a] or \"#rrggbb\", got " +
                     DescribeJson(j));
}

Json FieldCodec<Ref<GameObject>>::Write(const Ref<GameObject>& r, WriteContext& context) {
    return context.WriteObject(r.get());
}

void FieldCodec<Ref<GameObject>>::Read(Ref<GameObject>& r, const Json& j, ReadContext& context) {
    r = context.ResolveObject(j);
}

// The value is the index into names, so the table must follow the enumeration from 0 without gaps.
// A value outside it is written as a plain number.
Json EnumNames::Write(int value) const {
    if (value >= 0 && value < static_cast<int>(names.size()))
        return names[static_cast<size_t>(value)];
    return value;
}

void CheckObjectKeys(const Json& j, const std::string& what,
                     const std::vector<std::string>& known) {
    if (!j.is_object()) throw FieldError("expected " + what + " object, got " + DescribeJson(j));
    for (const auto& [key, value] : j.items()) {
        (void)value;
        if (std::find(known.begin(), known.end(), key) == known.end())
            throw FieldError(what + " has no key \"" + key + "\"");
    }
}

int EnumNames::Read(const Json& j) const {
    if (j.is_string()) {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == j.get<std::string>()) return static_cast<int>(i);
    } else if (j.is_number_integer()) {
        int value = j.get<int>();
        if (value >= 0 && value < static_cast<int>(names.size())) return value;
    }
    std::string choices;
    for (const auto& name : names)
        choices += (choices.empty() ? "" : ", ") + name;
    throw FieldError("expected one of " + choices + ", got " + DescribeJson(j));
}

}  // namespace engine
