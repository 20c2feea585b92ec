/*
 * Passes each call to the store Prefs::Current() picks at that moment. A value set before a store
 * is installed goes to the one in memory and is not carried over to the installed one.
 */
#include "engine/store/DeviceValues.h"

#include "engine/store/Prefs.h"
#include "engine/store/PrefsStore.h"

namespace engine {

int32_t DeviceValues::GetInt(std::string_view key, int32_t defaultValue) {
    return Prefs::Current().GetDeviceInt(key, defaultValue);
}

std::string DeviceValues::GetString(std::string_view key, std::string_view defaultValue) {
    return Prefs::Current().GetDeviceString(key, defaultValue);
}

void DeviceValues::SetInt(std::string_view key, int32_t value) {
    Prefs::Current().SetDeviceInt(key, value);
}

void DeviceValues::SetString(std::string_view key, std::string_view value) {
    Prefs::Current().SetDeviceString(key, value);
}

}  // namespace engine
