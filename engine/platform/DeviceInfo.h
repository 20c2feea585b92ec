#pragma once
// What the game asks of the device itself: its language, and whether it is a phone.

#include "engine/platform/SystemLanguage.h"

#include <functional>
#include <optional>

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

    // The language the game speaks: the player's choice when one is set, else the device's.
    SystemLanguage systemLanguage() const { return chosen_.value_or(language_); }
    const char* systemLanguageName() const { return SystemLanguageName(systemLanguage()); }
    // The device's own, whatever the player chose.
    SystemLanguage deviceLanguage() const { return language_; }
    // The player's choice of language, over the device's; nothing goes back to the device's.
    void ChooseLanguage(std::optional<SystemLanguage> language) { chosen_ = language; }
    bool isMobilePlatform() const { return mobile_; }

    // The locale name that decides the language of messages: the first of LC_ALL,
    // LC_MESSAGES and LANG that is set and not empty, else "" (English).
    static const char* MessagesLocale(const Environment& environment = SystemEnvironment);
    static const char* SystemEnvironment(const char* name);

  private:
    SystemLanguage language_;
    bool mobile_;
    std::optional<SystemLanguage> chosen_;
};

}  // namespace engine
