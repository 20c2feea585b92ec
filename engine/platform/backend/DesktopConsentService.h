#pragma once
// The consent form service on the desktop: the game's own form, drawn by the interface, asks
// players in a region that needs consent (`consent_region=eea|other`; by default the territory
// of the system locale: the European Economic Area, the United Kingdom and Switzerland need
// it). The answer is kept in the store's device values, so the form is shown once and the
// remembered answer is used afterwards. Replies come from the next Pump(), as from a service
// across the network.

#include "engine/platform/ConsentService.h"
#include "engine/platform/DeviceInfo.h"

#include <memory>
#include <string_view>

namespace engine {

class PlatformSettings;

class DesktopConsentService : public ConsentService {
public:
    explicit DesktopConsentService(bool regionNeedsConsent);
    // Throws SettingError for a region that is neither eea nor other.
    static std::unique_ptr<DesktopConsentService> FromSettings(
        const PlatformSettings& settings,
        const DeviceInfo::Environment& environment = DeviceInfo::SystemEnvironment);

    // Whether a POSIX locale name's territory ("de_DE.UTF-8": DE) needs consent; a locale with
    // no territory does not.
    static bool LocaleNeedsConsent(std::string_view locale);

    bool regionNeedsConsent() const { return regionNeedsConsent_; }

protected:
    void StartUpdate(UpdateDone done) override;
    void StartLoad(LoadDone done) override;
    void StartShow(ShowDone done) override;

private:
    bool regionNeedsConsent_;
};

}  // namespace engine
