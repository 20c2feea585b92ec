#pragma once
// The consent form service without a screen, scripted by settings:
// `consent=obtained|not_required|required_then_obtained|required_then_denied|update_error|
// load_error|show_error|never` (default not_required) decides the outcome, and
// `consent_delay=SECONDS` (default 0) how much simulated real time each reply takes. With no
// delay every reply comes inside the call that asked for it; `never` leaves the information
// update unanswered. A form shown by a `required_then_` script answers itself after the delay,
// unless the UI answers it first.

#include "engine/platform/ConsentService.h"

#include <memory>
#include <vector>

namespace engine {

class PlatformSettings;

class HeadlessConsentService : public ConsentService {
public:
    enum class Script {
        Obtained,              // answered earlier: accepted; the form loads but is not shown
        NotRequired,           // no consent needed, no form
        RequiredThenObtained,  // the form is shown and accepted
        RequiredThenDenied,    // the form is shown and rejected
        UpdateError,           // the information update fails
        LoadError,             // the form does not load
        ShowError,             // the form does not show
        Never,                 // the information update never answers
    };

    HeadlessConsentService(Script script, double delaySeconds);
    // Throws SettingError for a value that does not fit.
    static std::unique_ptr<HeadlessConsentService> FromSettings(const PlatformSettings& settings);

protected:
    void StartUpdate(UpdateDone done) override;
    void StartLoad(LoadDone done) override;
    void StartShow(ShowDone done) override;
    void Advance(double now) override;
    void Answered(ShowDone done) override;

private:
    // Now without a delay, else from the Pump() `delay_` after this one.
    void Reply(std::function<void()> reply);

    struct Pending {
        double due;
        std::function<void()> reply;
    };

    Script script_;
    double delay_;
    std::vector<Pending> pending_;
    double formShownAt_ = -1;  // while the form of a required_then_ script is up
};

}  // namespace engine
