/*
 * Runs the consent flow as a chain of asynchronous requests to the platform's consent service.
 * Initialize sends the first request, and each reply either sends the next one or ends the chain
 * in Finish, which stores the outcome and calls the waiting callback. The steps share static
 * state: the flow number and the running flag decide whether a reply still counts. CheckTimeLimit
 * is driven from outside and can end the flow between two replies.
 */
#include "game/services/TarnPrivacyManager.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/store/DeviceValues.h"

#include <fmt/format.h>

// Every engine starts with no flow run.
class TarnPrivacyState final : public engine::ProcessState {
public:
    void Reset() override {
        TarnPrivacyManager::_attAuthorizationStatus = AttAuthorizationStatus::NotDetermined;
        TarnPrivacyManager::_consentForm.reset();
        TarnPrivacyManager::_onAppTrackingAllow = nullptr;
        // Zero also makes HasStarted() false again.
        TarnPrivacyManager::flow_ = 0;
        TarnPrivacyManager::running_ = false;
        TarnPrivacyManager::consentGiven_ = false;
        TarnPrivacyManager::waited_ = 0;
        // Never read as -1: CheckTimeLimit returns while no flow runs, and Initialize sets the
        // real time first.
        TarnPrivacyManager::lastCheck_ = -1;
    }
    bool IsClean() const override { return true; }
    std::string Describe() const override { return "the consent flow"; }
};

namespace {

TarnPrivacyState privacyState;

engine::ConsentService& Service() {
    return engine::Platform::Current().consent();
}

}  // namespace

const char* AttAuthorizationStatusName(AttAuthorizationStatus status) {
    switch (status) {
        case AttAuthorizationStatus::NotDetermined:
            return "NotDetermined";
        case AttAuthorizationStatus::Restricted:
            return "Restricted";
        case AttAuthorizationStatus::Denied:
            return "Denied";
        case AttAuthorizationStatus::Authorized:
            return "Authorized";
    }
    // Reached only by a value outside the four enumerators, such as a cast 7.
    return "NotDetermined";
}

// The return type is deduced, so this definition has to stay above its first use in Initialize.
template <class Reply>
auto TarnPrivacyManager::ForThisFlow(Reply reply) {
    // The flow number is copied when the request is made and compared when the reply comes. If
    // flow 1 times out and flow 2 starts, a late reply to flow 1 finds 1 != 2 and is dropped; with
    // no new flow, running_ is false and drops it too.
    return [flow = flow_, reply = std::move(reply)](auto&&... arguments) {
        if (flow != flow_ || !running_) {
            engine::Log::Info("A consent reply came after its flow had ended; ignored");
            return;
        }
        reply(std::forward<decltype(arguments)>(arguments)...);
    };
}

void TarnPrivacyManager::RequestTrackingAuthorization(AllowCallback onAllowCallback) {
    if (running_) {
        // The old callback moves into the new one, so further requests nest and are called in the
        // order they were made. No second request goes to the service.
        AllowCallback earlier = std::move(_onAppTrackingAllow);
        _onAppTrackingAllow = [earlier,
                               later = std::move(onAllowCallback)](AttAuthorizationStatus status) {
            if (earlier) earlier(status);
            if (later) later(status);
        };
        return;
    }
    _onAppTrackingAllow = std::move(onAllowCallback);
    Initialize(AttAuthorizationStatus::Authorized);
}

void TarnPrivacyManager::Initialize(AttAuthorizationStatus authorizationStatus) {
    engine::Log::Info("Initialize");
    _attAuthorizationStatus = authorizationStatus;
    // Number and flag must be set before the request below: ForThisFlow copies the number, and a
    // reply that finds running_ false is ignored.
    ++flow_;
    running_ = true;
    waited_ = 0;
    lastCheck_ = engine::Time::realtimeSinceStartup();
    engine::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    Service().RequestConsentInfoUpdate(
        parameters, ForThisFlow([](const std::optional<engine::ConsentError>& error) {
            OnConsentInfoUpdated(error);
        }));
}

int32_t TarnPrivacyManager::IS_GDPR_APPLICABLE() {
    return engine::DeviceValues::GetInt(engine::ConsentService::kGdprAppliesKey, 0);
}

std::string TarnPrivacyManager::GDPR_STRING() {
    return engine::DeviceValues::GetString(engine::ConsentService::kTcStringKey, "");
}

bool TarnPrivacyManager::IsConsentGiven() {
    return consentGiven_;
}

bool TarnPrivacyManager::HasStarted() {
    return flow_ > 0;
}

bool TarnPrivacyManager::IsRunning() {
    return running_;
}

void TarnPrivacyManager::CheckTimeLimit() {
    if (!running_) return;
    double now = engine::Time::realtimeSinceStartup();
    // The player reads the form for as long as they like.
    if (!Service().isFormShowing()) waited_ += now - lastCheck_;
    // Moves on even while the form shows, so reading time is never charged later. With 3 s waited
    // before a form that stays open for a minute, about 7 s remain afterwards.
    lastCheck_ = now;
    if (waited_ < kTimeLimitSeconds) return;
    engine::Log::Error(
        fmt::format("The consent service did not answer within {:g} s; going on without consent",
                    kTimeLimitSeconds));
    Finish(false);
}

// --- The steps of the flow, each the callback of the request before ---

void TarnPrivacyManager::OnConsentInfoUpdated(const std::optional<engine::ConsentError>& error) {
    engine::Log::Info("OnConsentInfoUpdated: " + engine::ConsentErrorText(error));
    if (error) {
        FinishWithError(error);
        return;
    }
    if (Service().IsConsentFormAvailable()) {
        LoadConsentForm();
        return;
    }
    Finish(Service().personalisedAdsAllowed());
}

void TarnPrivacyManager::LoadConsentForm() {
    engine::Log::Info("LoadConsentForm");
    Service().LoadConsentForm(ForThisFlow([](std::shared_ptr<engine::ConsentForm> form,
                                             const std::optional<engine::ConsentError>& error) {
        OnLoadConsentForm(std::move(form), error);
    }));
}

void TarnPrivacyManager::OnLoadConsentForm(std::shared_ptr<engine::ConsentForm> consentForm,
                                           const std::optional<engine::ConsentError>& error) {
    engine::ConsentStatus status = Service().consentStatus();
    engine::Log::Info("OnLoadConsentForm: " + engine::ConsentErrorText(error) + " " +
                      engine::ConsentStatusName(status));
    if (error) {
        FinishWithError(error);
        return;
    }
    // Held in the static member, so the form outlives this call while it is on screen.
    _consentForm = std::move(consentForm);
    if (status == engine::ConsentStatus::Required) {
        Service().ShowForm(_consentForm,
                           ForThisFlow([](const std::optional<engine::ConsentError>& shown) {
                               OnShowForm(shown);
                           }));
        return;
    }
    Finish(Service().personalisedAdsAllowed());
}

void TarnPrivacyManager::OnShowForm(const std::optional<engine::ConsentError>& error) {
    engine::Log::Info("OnShowForm: " + engine::ConsentErrorText(error));
    if (error) {
        FinishWithError(error);
        return;
    }
    // Closing the form without an error is not consent in itself; the service's answer decides.
    Finish(Service().personalisedAdsAllowed());
}

// Flag and outcome are set before the callback runs, so a callback that asks IsRunning() or
// IsConsentGiven() sees the finished flow. The status it receives is the one given to Initialize,
// even when consent is false.
void TarnPrivacyManager::Finish(bool consentGiven) {
    running_ = false;
    consentGiven_ = consentGiven;
    if (_onAppTrackingAllow) _onAppTrackingAllow(_attAuthorizationStatus);
}

void TarnPrivacyManager::FinishWithError(const std::optional<engine::ConsentError>& error) {
    engine::Log::Error(engine::ConsentErrorText(error));
    Finish(false);
}
