#pragma once
// The texts the game writes on its interface, in each of its languages, in one table: English,
// Japanese and Turkish, after the device language the hub detected. A text is named by a key;
// a key with no entry reads as itself, so a missing text shows rather than vanishes.

#include <string>
#include <string_view>

namespace Skylark {

// In the hub's language ("Japanese", "Turkish"; any other language reads English).
std::string InterfaceText(std::string_view key);
std::string InterfaceText(std::string_view key, std::string_view language);

// The text of `key` with "{0}" and "{1}" filled in.
std::string InterfaceText(std::string_view key, long long first, long long second = 0);

}  // namespace Skylark
