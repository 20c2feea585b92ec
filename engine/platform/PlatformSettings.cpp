/*
 * Stores settings as plain text by key and interprets them only when a service asks. Parse and Add
 * split and check the key=value form, while Set stores its arguments unchecked. Each typed getter
 * returns its fallback for an absent key and throws through Unfit for a present value it cannot
 * use, so a typing mistake is not silently replaced by the default.
 */
#include "engine/platform/PlatformSettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

bool HasBlank(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// Marked noreturn so that the getters may end with a call to it and need no return value after it.
[[noreturn]] void Unfit(std::string_view key, std::string_view value, std::string_view wanted) {
    throw SettingError("Platform setting " + std::string(key) + "=" + std::string(value) +
                       ": expected " + std::string(wanted));
}

}  // namespace

PlatformSettings PlatformSettings::Parse(const std::vector<std::string>& items) {
    PlatformSettings settings;
    for (const std::string& item : items)
        settings.Add(item);
    return settings;
}

void PlatformSettings::Add(std::string_view item) {
    size_t equals = item.find('=');
    // Without an '=' the key is the whole item, which is refused just below. "a=b=c" gives the key
    // "a" and the value "b=c".
    std::string_view key = item.substr(0, equals);
    if (equals == std::string_view::npos || key.empty() || HasBlank(key))
        throw SettingError("Platform setting \"" + std::string(item) +
                           "\" is not of the form key=value");
    Set(key, item.substr(equals + 1));
}

void PlatformSettings::Set(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}

bool PlatformSettings::Has(std::string_view key) const {
    return values_.contains(key);
}

std::string PlatformSettings::GetString(std::string_view key, std::string_view fallback) const {
    // The map's std::less<> lets a string_view be looked up without building a std::string first.
    auto found = values_.find(key);
    return std::string(found == values_.end() ? fallback : std::string_view(found->second));
}

bool PlatformSettings::GetBool(std::string_view key, bool fallback) const {
    auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    std::string value = Lowered(found->second);
    if (value == "true" || value == "1" || value == "yes" || value == "on") return true;
    if (value == "false" || value == "0" || value == "no" || value == "off") return false;
    Unfit(key, found->second, "true or false");
}

double PlatformSettings::GetDouble(std::string_view key, double fallback) const {
    auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    const std::string& text = found->second;
    double value = 0;
    // from_chars ignores the locale and accepts neither leading blanks nor a plus sign. The end
    // check refuses trailing text: "2.5s" parses as 2.5 but stops before the "s". The isfinite
    // check refuses "inf" and "nan", which do parse.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value))
        Unfit(key, text, "a number");
    return value;
}

std::string PlatformSettings::GetChoice(std::string_view key,
                                        std::initializer_list<std::string_view> choices,
                                        std::string_view fallback) const {
    auto found = values_.find(key);
    // The fallback is returned as it is, without being checked against the choices.
    if (found == values_.end()) return std::string(fallback);
    if (std::find(choices.begin(), choices.end(), found->second) != choices.end())
        return found->second;
    // The error lists what is allowed. The match is case-sensitive, so "ad=Fail" is refused with
    // "expected complete|fail|never".
    std::string wanted;
    for (std::string_view choice : choices) {
        if (!wanted.empty()) wanted += '|';
        wanted += choice;
    }
    Unfit(key, found->second, wanted);
}

}  // namespace engine
