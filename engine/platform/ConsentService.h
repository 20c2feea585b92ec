#pragma once
// The privacy-consent form service: whether the user's region needs their consent, the form
// that asks for it, and the answer, kept on the device.
//
// A request's callback runs once, on the main loop: inside the call when the service knows the
// answer at once, otherwise from a later Pump() (the runtime calls Pump() once a frame). Code
// that starts a request must therefore be ready for its callback before the call returns.
//
// The answer is kept in the store's device values (engine/store/DeviceValues.h) under the keys
// of the consent framework the advertisement networks read: "IABTCF_gdprApplies" (1 when the
// region needs consent, 0 when not) and "IABTCF_TCString" (the record of the answer; empty
// until the user has answered).

#include "engine/platform/backend/MainLoopMailbox.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

enum class ConsentStatus {
    Unknown,      // no information update yet
    NotRequired,  // the region needs no consent
    Required,     // the form must be shown now
    Obtained,     // the user has answered the form (either way)
};

// "Unknown", "NotRequired", "Required", "Obtained".
const char* ConsentStatusName(ConsentStatus status);

struct ConsentError {
    std::string message;
};

// The text form the log shows: the message, or "" for no error.
std::string ConsentErrorText(const std::optional<ConsentError>& error);

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

// A loaded form; the game keeps it and hands it back to ShowForm().
class ConsentForm {
public:
    explicit ConsentForm(int serial) : serial_(serial) {}
    int serial() const { return serial_; }

private:
    int serial_;
};

class ConsentService {
public:
    using UpdateDone = std::function<void(const std::optional<ConsentError>& error)>;
    using LoadDone = std::function<void(std::shared_ptr<ConsentForm> form,
                                        const std::optional<ConsentError>& error)>;
    using ShowDone = std::function<void(const std::optional<ConsentError>& error)>;

    static constexpr const char* kGdprAppliesKey = "IABTCF_gdprApplies";
    static constexpr const char* kTcStringKey = "IABTCF_TCString";
    // What "IABTCF_TCString" holds after each answer of this game's own form.
    static constexpr const char* kAcceptedRecord = "skylark:personalised";
    static constexpr const char* kRejectedRecord = "skylark:not-personalised";

    virtual ~ConsentService() = default;

    // Finds out whether the region needs consent and whether the user has answered.
    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, UpdateDone done);
    // Reflects the last information update.
    bool IsConsentFormAvailable() const { return formAvailable_; }
    void LoadConsentForm(LoadDone done);
    ConsentStatus consentStatus() const { return status_; }
    // Puts the form on the screen; `done` follows once the user has answered it (or at once
    // with an error). No form, or a form already on the screen, is an error.
    void ShowForm(const std::shared_ptr<ConsentForm>& form, ShowDone done);

    // Whether the networks may personalise: no consent needed, or the user accepted.
    bool personalisedAdsAllowed() const;
    // A form is on the screen waiting for the user, for the UI to draw.
    bool isFormShowing() const { return showing_ != nullptr; }
    // The form's buttons. No effect while no form is showing.
    void AnswerForm(bool accept);

    // Main loop, once a frame: advances the service and delivers the callbacks due.
    void Pump(double realTime);

protected:
    // Each request is answered by the service's own rule, through the helpers below.
    virtual void StartUpdate(UpdateDone done) = 0;
    virtual void StartLoad(LoadDone done) = 0;
    // With a form and none on the screen; PresentForm() puts it up.
    virtual void StartShow(ShowDone done) = 0;
    // From Pump(), before the callbacks are delivered.
    virtual void Advance(double now) { (void)now; }
    // After the user's answer is recorded, with the callback of the form that was answered.
    virtual void Answered(ShowDone done) {
        Later([done] { done(std::nullopt); });
    }

    // The outcome of an update: the status, the form's availability and the region's need,
    // which goes to the device values.
    void SetInformation(ConsentStatus status, bool formAvailable, bool regionNeedsConsent);
    std::shared_ptr<ConsentForm> MakeForm();
    void PresentForm(ShowDone done);
    // "IABTCF_TCString" holds an answer.
    static bool HasStoredAnswer();
    // Delivered by the next Pump().
    void Later(std::function<void()> delivery) { deliveries_.Post(std::move(delivery)); }
    double now() const { return now_; }

private:
    void RecordAnswer(bool accept);

    MainLoopMailbox deliveries_;
    double now_ = 0;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool formAvailable_ = false;
    int formsMade_ = 0;
    std::unique_ptr<ShowDone> showing_;  // the callback of the form on the screen
};

}  // namespace engine
