/*
 * Answers consent requests from one flag, fixed at construction, that says whether the region
 * needs consent. FromSettings takes the flag from the setting or else from the locale. Update and
 * load replies are handed to Later, while a form is presented within the call.
 */
#include "engine/platform/backend/DesktopConsentService.h"

#include "engine/platform/PlatformSettings.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

namespace {
// The member states of the European Economic Area, and the United Kingdom and Switzerland,
// whose laws ask the same of advertisers.
constexpr std::string_view kConsentTerritories[] = {
    "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT", "LV",
    "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "IS", "LI", "NO", "GB", "CH"};
}  // namespace

DesktopConsentService::DesktopConsentService(bool regionNeedsConsent)
    : regionNeedsConsent_(regionNeedsConsent) {}

std::unique_ptr<DesktopConsentService> DesktopConsentService::FromSettings(
    const PlatformSettings& settings, const DeviceInfo::Environment& environment) {
    // Has comes first so that the locale decides only when the setting is absent. An empty
    // consent_region counts as given and makes GetChoice throw.
    bool needs = settings.Has("consent_region")
                     ? settings.GetChoice("consent_region", {"eea", "other"}, "other") == "eea"
                     : LocaleNeedsConsent(DeviceInfo::MessagesLocale(environment));
    return std::make_unique<DesktopConsentService>(needs);
}

bool DesktopConsentService::LocaleNeedsConsent(std::string_view locale) {
    size_t start = locale.find('_');
    if (start == std::string_view::npos) return false;
    std::string_view rest = locale.substr(start + 1);
    // Cuts off the codeset and modifier: "de_DE.UTF-8@euro" leaves "DE". With neither present,
    // find_first_of gives npos and the whole rest is kept. Upper-casing then lets "en_gb" match
    // "GB".
    std::string territory(rest.substr(0, rest.find_first_of(".@")));
    for (char& c : territory)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return std::find(std::begin(kConsentTerritories), std::end(kConsentTerritories), territory) !=
           std::end(kConsentTerritories);
}

void DesktopConsentService::StartUpdate(UpdateDone done) {
    Later([this, done = std::move(done)] {
        if (!regionNeedsConsent_)
            SetInformation(ConsentStatus::NotRequired, false, false);
        else
            SetInformation(HasStoredAnswer() ? ConsentStatus::Obtained : ConsentStatus::Required,
                           true, true);
        // Called last, so that the callback finds the new information already set.
        done(std::nullopt);
    });
}

void DesktopConsentService::StartLoad(LoadDone done) {
    Later([this, done = std::move(done)] { done(MakeForm(), std::nullopt); });
}

void DesktopConsentService::StartShow(ShowDone done) {
    PresentForm(std::move(done));
}

}  // namespace engine
