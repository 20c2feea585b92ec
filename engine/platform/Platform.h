#pragma once
// The outside services the game reaches: the device, the advertisement mediation, the consent
// form, the games service and the native alert, made from settings for a headless or a desktop
// run.
//
// Game code reaches the installed platform with `engine::Platform::Current().ads()` and so on.
// Every new engine starts with none installed: install it after making the engine, uninstall
// it before the engine ends, and have the runtime call `Platform::Current().Pump(realTime)`
// once a frame (at the frame's start, with the real time since start-up), which delivers the
// services' callbacks. With none installed, Current() is a headless platform with the default
// settings and English as the language; its first use logs an error line.

#include "engine/platform/AdMediation.h"
#include "engine/platform/AlertDialog.h"
#include "engine/platform/ConsentService.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/GamesService.h"

#include <memory>

namespace engine {

class PlatformSettings;

enum class PlatformMode {
    Headless,  // scripted services, outcomes chosen by settings
    Desktop,   // a countdown video panel, the game's own consent form, a local profile and
               // leaderboard, the native alert
};

class Platform {
public:
    Platform(DeviceInfo device, std::unique_ptr<AdMediation> ads,
             std::unique_ptr<ConsentService> consent, std::unique_ptr<GamesService> games,
             std::unique_ptr<AlertDialog> alert);
    // Uninstalls itself when installed.
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // The services for `mode` from the settings (each service's header lists its keys).
    // Throws SettingError naming a setting whose value does not fit. The desktop alert made
    // here only logs; the app puts its native dialog in with ReplaceAlert().
    static std::unique_ptr<Platform> Make(PlatformMode mode, const PlatformSettings& settings);

    DeviceInfo& device() { return device_; }
    AdMediation& ads() { return *ads_; }
    ConsentService& consent() { return *consent_; }
    GamesService& games() { return *games_; }
    AlertDialog& alert() { return *alert_; }
    void ReplaceAlert(std::unique_ptr<AlertDialog> alert);

    // Main loop, once a frame: advances the services and delivers their callbacks.
    void Pump(double realTime);

    // Not owned.
    static void Install(Platform* platform);
    static void Uninstall();
    static bool IsInstalled();
    static Platform& Current();

private:
    DeviceInfo device_;
    std::unique_ptr<AdMediation> ads_;
    std::unique_ptr<ConsentService> consent_;
    std::unique_ptr<GamesService> games_;
    std::unique_ptr<AlertDialog> alert_;
};

}  // namespace engine
