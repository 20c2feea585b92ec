/*
 * Works out the device's language and whether it is a phone from the platform settings, with the
 * environment's locale standing in when no language is set.
 */
#include "engine/platform/DeviceInfo.h"

#include "engine/platform/PlatformSettings.h"

#include <cstdlib>

namespace engine {

DeviceInfo DeviceInfo::FromSettings(const PlatformSettings& settings,
                                    const Environment& environment) {
    bool mobile = settings.GetBool("mobile", false);
    if (!settings.Has("language"))
        return DeviceInfo(LanguageFromLocale(MessagesLocale(environment)), mobile);
    std::string name = settings.GetString("language");
    std::optional<SystemLanguage> language = SystemLanguageFromName(name);
    if (!language)
        throw SettingError("Platform setting language=" + name +
                           ": expected a language name such as English, Japanese or Turkish");
    return DeviceInfo(*language, mobile);
}

const char* DeviceInfo::MessagesLocale(const Environment& environment) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = environment(name);
        // An empty variable is passed over like an unset one: with LC_ALL empty, LC_MESSAGES unset
        // and LANG=ja_JP.UTF-8, the result is ja_JP.UTF-8.
        if (value && *value) return value;
    }
    return "";
}

const char* DeviceInfo::SystemEnvironment(const char* name) {
    return std::getenv(name);
}

}  // namespace engine
