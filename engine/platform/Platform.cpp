/*
 * Assembles the services for a run mode and gives the game one place to reach them. Make() builds
 * a Platform that owns its services, Install() records a plain pointer to it, and Current()
 * returns that one or, with none installed, a headless fallback built on first use. Pump() passes
 * the frame's time to the advertisement, consent and games services in turn.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/PlatformSettings.h"
#include "engine/platform/backend/DesktopAdMediation.h"
#include "engine/platform/backend/DesktopConsentService.h"
#include "engine/platform/backend/HeadlessAdMediation.h"
#include "engine/platform/backend/HeadlessConsentService.h"
#include "engine/platform/backend/HeadlessGamesService.h"
#include "engine/platform/backend/LocalGamesService.h"

namespace engine {

namespace {

class PlatformState : public ProcessState {
public:
    void Reset() override {
        installed = nullptr;
        // References that Current() gave to the fallback end here. The next use with nothing
        // installed builds a new one and logs the error again.
        fallback.reset();
    }
    // The fallback does not count as left over, because it is owned here and Reset() frees it.
    bool IsClean() const override { return installed == nullptr; }
    std::string Describe() const override { return "a platform is still installed"; }

    Platform& Current() {
        if (installed) return *installed;
        if (!fallback) {
            Log::Error("No platform is installed; using headless services");
            PlatformSettings settings;
            // With a language given, DeviceInfo::FromSettings() does not consult the locale
            // variables, so the fallback speaks English whatever the machine's locale.
            settings.Set("language", "English");
            fallback = Platform::Make(PlatformMode::Headless, settings);
        }
        return *fallback;
    }

    Platform* installed = nullptr;
    std::unique_ptr<Platform> fallback;
};

PlatformState state;

}  // namespace

Platform::Platform(DeviceInfo device, std::unique_ptr<AdMediation> ads,
                   std::unique_ptr<ConsentService> consent, std::unique_ptr<GamesService> games,
                   std::unique_ptr<AlertDialog> alert)
    : device_(device),
      ads_(std::move(ads)),
      consent_(std::move(consent)),
      games_(std::move(games)),
      alert_(std::move(alert)) {}

Platform::~Platform() {
    // Only the installed platform clears the pointer: if B was installed after A, destroying A
    // leaves B in place.
    if (state.installed == this) state.installed = nullptr;
}

std::unique_ptr<Platform> Platform::Make(PlatformMode mode, const PlatformSettings& settings) {
    DeviceInfo device = DeviceInfo::FromSettings(settings);
    if (mode == PlatformMode::Desktop)
        return std::make_unique<Platform>(device, DesktopAdMediation::FromSettings(settings),
                                          DesktopConsentService::FromSettings(settings),
                                          LocalGamesService::FromSettings(settings),
                                          std::make_unique<AlertDialog>());
    return std::make_unique<Platform>(device, HeadlessAdMediation::FromSettings(settings),
                                      HeadlessConsentService::FromSettings(settings),
                                      HeadlessGamesService::FromSettings(settings),
                                      std::make_unique<AlertDialog>());
}

void Platform::ReplaceAlert(std::unique_ptr<AlertDialog> alert) {
    alert_ = std::move(alert);
}

void Platform::Pump(double realTime) {
    ads_->Pump(realTime);
    consent_->Pump(realTime);
    games_->Pump(realTime);
}

void Platform::Install(Platform* platform) {
    // Replaces an earlier platform without destroying it; the caller keeps ownership of both.
    state.installed = platform;
}
void Platform::Uninstall() {
    state.installed = nullptr;
}
bool Platform::IsInstalled() {
    return state.installed != nullptr;
}
Platform& Platform::Current() {
    return state.Current();
}

}  // namespace engine
