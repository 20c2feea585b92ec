/*
 * Keeps key=value text in a sorted map and converts it to a type only when a getter asks, so a
 * value that does not fit is found at the read, not in Parse. Has and the typed getters all go
 * through Find, which also notes the key in asked_. Unread and Asked report from that record, so
 * they tell the truth only once the readers have run.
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

// Marked [[noreturn]] so that GetBool and GetChoice can end on this call without a return value.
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
    // Without an '=', equals is npos and the key is the whole item, so the key can be cut before
    // the test below. "a=b=c" gives key "a" and value "b=c"; "=x" and "a b=1" are refused.
    std::string_view key = item.substr(0, equals);
    if (equals == std::string_view::npos || key.empty() || HasBlank(key))
        throw SettingError("Platform setting \"" + std::string(item) +
                           "\" is not of the form key=value");
    Set(key, item.substr(equals + 1));
}

void PlatformSettings::Set(std::string_view key, std::string_view value) {
    // The key is stored as given: the checks for an empty key or blanks are in Add alone.
    values_.insert_or_assign(std::string(key), std::string(value));
}

const std::string* PlatformSettings::Find(std::string_view key) const {
    // Noted even when the key is absent, so that Asked can list it. This happens in const getters
    // too, which is why asked_ is mutable.
    if (!asked_.contains(key)) asked_.emplace(key);
    auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

std::vector<std::string> PlatformSettings::Unread() const {
    std::vector<std::string> unread;
    for (const auto& [key, value] : values_)
        if (!asked_.contains(key)) unread.push_back(key);
    return unread;
}

std::vector<std::string> PlatformSettings::Asked() const {
    return {asked_.begin(), asked_.end()};
}

bool PlatformSettings::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

std::string PlatformSettings::GetString(std::string_view key, std::string_view fallback) const {
    const std::string* found = Find(key);
    // Both branches are views, and the result is a copy that does not depend on values_ or the
    // fallback's storage.
    return std::string(found ? std::string_view(*found) : fallback);
}

bool PlatformSettings::GetBool(std::string_view key, bool fallback) const {
    const std::string* found = Find(key);
    if (!found) return fallback;
    std::string value = Lowered(*found);
    if (value == "true" || value == "1" || value == "yes" || value == "on") return true;
    if (value == "false" || value == "0" || value == "no" || value == "off") return false;
    Unfit(key, *found, "true or false");
}

double PlatformSettings::GetDouble(std::string_view key, double fallback) const {
    const std::string* found = Find(key);
    if (!found) return fallback;
    const std::string& text = *found;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use: "5s" yields 5 with end at the 's', so
    // end must reach the end of the text. "inf" and "nan" do parse, and isfinite refuses them.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value))
        Unfit(key, text, "a number");
    return value;
}

std::string PlatformSettings::GetChoice(std::string_view key,
                                        std::initializer_list<std::string_view> choices,
                                        std::string_view fallback) const {
    const std::string* found = Find(key);
    // The fallback is returned without being looked up in choices.
    if (!found) return std::string(fallback);
    if (std::find(choices.begin(), choices.end(), *found) != choices.end()) return *found;
    std::string wanted;
    for (std::string_view choice : choices) {
        if (!wanted.empty()) wanted += '|';
        wanted += choice;
    }
    Unfit(key, *found, wanted);
}

}  // namespace engine
