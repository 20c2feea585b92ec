/*
 * Keeps the consent status and the user's stored answer, and decides from both whether
 * advertisements may be personalised. Requests go on to a derived class's Start methods, which
 * answer through the helpers here. At most one form is on the screen, represented by its callback
 * in showing_ from PresentForm() until AnswerForm(). Callbacks put off with Later() wait for
 * Pump().
 */
#include "engine/platform/ConsentService.h"

#include "engine/core/Log.h"
#include "engine/store/DeviceValues.h"

namespace engine {

const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
    }
    return "Unknown";
}

std::string ConsentErrorText(const std::optional<ConsentError>& error) {
    return error ? error->message : std::string();
}

void ConsentService::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                              UpdateDone done) {
    // Nothing here is meant for children: the game is not tagged as under the age of consent,
    // and no service of this game treats a tagged request differently.
    (void)parameters;
    StartUpdate(std::move(done));
}

void ConsentService::LoadConsentForm(LoadDone done) {
    StartLoad(std::move(done));
}

void ConsentService::ShowForm(const std::shared_ptr<ConsentForm>& form, ShowDone done) {
    if (!form || showing_) {
        std::string why = form ? "a consent form is already showing" : "no consent form to show";
        // The refusal goes only to the new request's callback; a form already on the screen keeps
        // its own and can still be answered.
        Later([done = std::move(done), why] { done(ConsentError{why}); });
        return;
    }
    StartShow(std::move(done));
}

bool ConsentService::personalisedAdsAllowed() const {
    if (status_ == ConsentStatus::NotRequired) return true;
    // Obtained alone is not enough, since a rejection sets it too. Unknown and Required give false
    // even when an accepted record is stored from an earlier run, until the status changes.
    return status_ == ConsentStatus::Obtained &&
           DeviceValues::GetString(kTcStringKey) == kAcceptedRecord;
}

void ConsentService::AnswerForm(bool accept) {
    if (!showing_) return;
    // The callback is taken out and showing_ cleared before Answered(), so a callback run from
    // there can show another form without being refused.
    ShowDone done = std::move(*showing_);
    showing_.reset();
    RecordAnswer(accept);
    Answered(std::move(done));
}

void ConsentService::Pump(double realTime) {
    now_ = realTime;
    Advance(realTime);
    deliveries_.DeliverAll();
}

void ConsentService::SetInformation(ConsentStatus status, bool formAvailable,
                                    bool regionNeedsConsent) {
    status_ = status;
    formAvailable_ = formAvailable;
    DeviceValues::SetInt(kGdprAppliesKey, regionNeedsConsent ? 1 : 0);
}

std::shared_ptr<ConsentForm> ConsentService::MakeForm() {
    return std::make_shared<ConsentForm>(++formsMade_);
}

void ConsentService::PresentForm(ShowDone done) {
    showing_ = std::make_unique<ShowDone>(std::move(done));
    Log::Info("Consent form shown");
}

bool ConsentService::HasStoredAnswer() {
    return !DeviceValues::GetString(kTcStringKey).empty();
}

void ConsentService::RecordAnswer(bool accept) {
    DeviceValues::SetString(kTcStringKey, accept ? kAcceptedRecord : kRejectedRecord);
    status_ = ConsentStatus::Obtained;
    Log::Info(std::string("Consent form answered: ") + (accept ? "accepted" : "rejected"));
}

}  // namespace engine
