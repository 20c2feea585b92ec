#pragma once
// Values the device's own services keep beside the player's data, in the installed store (or
// in memory without one, as Prefs): the consent form's answer under the "IABTCF_" keys. The
// player's DeleteAll leaves them; each Set is on the disk when it returns.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class DeviceValues {
public:
    // A missing value, or one of the other kind, reads as the default.
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int32_t value);
    static void SetString(std::string_view key, std::string_view value);
};

}  // namespace engine
