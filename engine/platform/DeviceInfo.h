#pragma once
// What the game asks of the device itself: its language, and whether it is a phone.

#include "engine/platform/SystemLanguage.h"

#include <functional>

namespace engine {

class PlatformSettings;

class DeviceInfo {
  public:
    // Reads one environment variable; nullptr when unset.
    using Environment = std::function<const char*(const char*)>;

    explicit DeviceInfo(SystemLanguage language = SystemLanguage::English, bool mobile = false)
        : language_(language), mobile_(mobile) {}
    // The setting `language=NAME` (a SystemLanguage name, any case) when given, else the
    // locale of the environment; `mobile=true` makes the device a phone (the desktop and the
    // headless runs are not, unless told). Throws SettingError for a name that is not a
    // language, or a `mobile` that is not a yes or a no.
    static DeviceInfo FromSettings(const PlatformSettings& settings,
                                   const Environment& environment = SystemEnvironment);

    SystemLanguage systemLanguage() const { return language_; }
    const char* systemLanguageName() const { return SystemLanguageName(language_); }
    bool isMobilePlatform() const { return mobile_; }

    // The locale name that decides the language of messages: the first of LC_ALL,
    // LC_MESSAGES and LANG that is set and not empty, else "" (English).
    static const char* MessagesLocale(const Environment& environment = SystemEnvironment);
    static const char* SystemEnvironment(const char* name);

  private:
    SystemLanguage language_;
    bool mobile_;
};

}  // namespace engine
