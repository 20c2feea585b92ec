#pragma once
// The privacy-consent flow against the platform's consent form service, and read access to the
// consent values that service keeps on the device. A static class: its state lasts the run.
//
// The flow asks for an information update, loads the form when one is available, shows it when
// consent is required, and always ends in its final callback, exactly once. It waits on the
// service for at most kTimeLimitSeconds of real time (the time the player spends reading the
// form does not count), then goes on without consent. Its outcome, IsConsentGiven(), is true
// only when consent was obtained or is not required and nothing failed on the way.

#include "engine/platform/ConsentService.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The user's permission to track, handed through the flow to its final callback. This platform
// has no permission prompt: it is always Authorized.
enum class AttAuthorizationStatus : int32_t {
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    Authorized = 3,
};

// "NotDetermined", "Restricted", "Denied", "Authorized".
const char* AttAuthorizationStatusName(AttAuthorizationStatus status);

class TarnPrivacyManager {
public:
    using AllowCallback = std::function<void(AttAuthorizationStatus)>;

    static constexpr double kTimeLimitSeconds = 10;

    // Starts the flow; `onAllowCallback` is its final callback (may be empty). A request while
    // a flow runs joins it: both callbacks hear its end.
    static void RequestTrackingAuthorization(AllowCallback onAllowCallback);
    static void Initialize(AttAuthorizationStatus authorizationStatus);

    // The device's consent values, read anew each time: 0 and "" on a device with none.
    static int32_t IS_GDPR_APPLICABLE();
    static std::string GDPR_STRING();

    // The outcome of the last flow that ended; false before any has.
    static bool IsConsentGiven();
    // A flow has been started in this run.
    static bool HasStarted();
    static bool IsRunning();
    // Once a frame while a flow may run: ends it as not consented once it has waited on the
    // service for longer than the limit.
    static void CheckTimeLimit();

private:
    friend class TarnPrivacyState;

    static void OnConsentInfoUpdated(const std::optional<engine::ConsentError>& error);
    static void LoadConsentForm();
    static void OnLoadConsentForm(std::shared_ptr<engine::ConsentForm> consentForm,
                                  const std::optional<engine::ConsentError>& error);
    static void OnShowForm(const std::optional<engine::ConsentError>& error);
    static void Finish(bool consentGiven);
    // Reports an error on the error log and ends the flow without consent.
    static void FinishWithError(const std::optional<engine::ConsentError>& error);
    // Wraps a reply of the service so that one arriving after its flow ended is ignored.
    template <class Reply>
    static auto ForThisFlow(Reply reply);

    static inline AttAuthorizationStatus _attAuthorizationStatus =
        AttAuthorizationStatus::NotDetermined;
    static inline std::shared_ptr<engine::ConsentForm> _consentForm;
    static inline AllowCallback _onAppTrackingAllow;

    static inline int flow_ = 0;  // the number of the running or last flow
    static inline bool running_ = false;
    static inline bool consentGiven_ = false;
    static inline double waited_ = 0;      // real seconds waited on the service in this flow
    static inline double lastCheck_ = -1;  // real time of the last CheckTimeLimit
};
