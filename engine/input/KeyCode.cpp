/*
 * Converts between key codes and their lower-case names through one table indexed by the
 * enumerator's value. Going from code to name is a plain index, going from name to code a scan of
 * the table followed by two aliases. The codec's Read uses that same scan and turns a failed
 * search into a FieldError.
 */
#include "engine/input/KeyCode.h"

#include <cctype>
#include <iterator>

namespace engine {

namespace {
// In the order of the enumeration.
// clang-format off
constexpr const char* kNames[] = {
    "none",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "space", "return", "escape", "tab", "backspace", "delete", "insert", "home", "end",
    "pageup", "pagedown",
    "left", "right", "up", "down",
    "lshift", "rshift", "lctrl", "rctrl", "lalt", "ralt",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "minus", "equals", "comma", "period", "slash",
    "mouse0", "mouse1", "mouse2",
    "pad_a", "pad_b", "pad_x", "pad_y", "pad_back", "pad_start", "pad_guide", "pad_lstick",
    "pad_rstick", "pad_lb", "pad_rb", "pad_lt", "pad_rt",
    "pad_up", "pad_down", "pad_left", "pad_right",
};
// clang-format on
static_assert(std::size(kNames) == kKeyCodeCount, "one name per key");

// Lowers a alone, so b must already be lower case: "SPACE" matches "space", but not the other way
// round.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}
}  // namespace

const char* KeyName(KeyCode key) {
    int index = static_cast<int>(key);
    // An out-of-range value, Count included, gives "none" instead of reading past the table.
    if (index < 0 || index >= kKeyCodeCount) return "none";
    return kNames[index];
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    // Starts past None, so the text "none" yields no key.
    for (int i = 1; i < kKeyCodeCount; ++i)
        if (SameIgnoringCase(name, kNames[i])) return static_cast<KeyCode>(i);
    // Common spellings of the same keys.
    if (SameIgnoringCase(name, "enter")) return KeyCode::Return;
    if (SameIgnoringCase(name, "esc")) return KeyCode::Escape;
    return std::nullopt;
}

void FieldCodec<KeyCode>::Read(KeyCode& key, const Json& j, ReadContext&) {
    if (!j.is_string())
        throw FieldError("expected a key name such as \"space\", got " + DescribeJson(j));
    std::optional<KeyCode> found = KeyCodeFromName(j.get<std::string>());
    if (!found) throw FieldError("unknown key name " + DescribeJson(j));
    // Assigned last, so a throw above leaves the caller's key unchanged.
    key = *found;
}

}  // namespace engine
