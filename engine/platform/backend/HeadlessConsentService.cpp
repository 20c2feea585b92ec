/*
 * Plays a scripted consent flow: the script decides what each reply says, the delay when it comes.
 * Reply runs a reply at once or queues it in pending_, and Advance delivers the ones that are due.
 * A form on show is tracked separately by formShownAt_, from StartShow until Answered, so that
 * Advance can answer it for the scripted user.
 */
#include "engine/platform/backend/HeadlessConsentService.h"

#include "engine/platform/PlatformSettings.h"
#include "engine/store/DeviceValues.h"

#include <algorithm>

namespace engine {

namespace {
// Frame times summed in floating point fall a hair short of a whole delay.
constexpr double kTimeSlack = 1e-9;

struct ScriptName {
    const char* name;
    HeadlessConsentService::Script script;
};
// Needs a row for each name in the choice list of FromSettings, whose lookup relies on finding
// one.
constexpr ScriptName kScripts[] = {
    {"obtained", HeadlessConsentService::Script::Obtained},
    {"not_required", HeadlessConsentService::Script::NotRequired},
    {"required_then_obtained", HeadlessConsentService::Script::RequiredThenObtained},
    {"required_then_denied", HeadlessConsentService::Script::RequiredThenDenied},
    {"update_error", HeadlessConsentService::Script::UpdateError},
    {"load_error", HeadlessConsentService::Script::LoadError},
    {"show_error", HeadlessConsentService::Script::ShowError},
    {"never", HeadlessConsentService::Script::Never},
};
}  // namespace

HeadlessConsentService::HeadlessConsentService(Script script, double delaySeconds)
    : script_(script), delay_(delaySeconds) {}

std::unique_ptr<HeadlessConsentService> HeadlessConsentService::FromSettings(
    const PlatformSettings& settings) {
    std::string name = settings.GetChoice(
        "consent",
        {"obtained", "not_required", "required_then_obtained", "required_then_denied",
         "update_error", "load_error", "show_error", "never"},
        "not_required");
    double delay = settings.GetDouble("consent_delay", 0);
    if (delay < 0)
        throw SettingError("Platform setting consent_delay=" + settings.GetString("consent_delay") +
                           ": expected seconds, not negative");
    // GetChoice has let through only listed names, so the search ends on a row of the table.
    auto found = std::find_if(std::begin(kScripts), std::end(kScripts),
                              [&](const ScriptName& entry) { return name == entry.name; });
    return std::make_unique<HeadlessConsentService>(found->script, delay);
}

void HeadlessConsentService::StartUpdate(UpdateDone done) {
    // The callback is dropped without being called.
    if (script_ == Script::Never) return;
    Reply([this, done = std::move(done)] {
        if (script_ == Script::UpdateError) {
            done(ConsentError{"The consent information could not be updated (scripted)"});
            return;
        }
        if (script_ == Script::NotRequired) {
            SetInformation(ConsentStatus::NotRequired, false, false);
        } else if (script_ == Script::Obtained) {
            // As if the form had been accepted on an earlier run.
            DeviceValues::SetString(kTcStringKey, kAcceptedRecord);
            SetInformation(ConsentStatus::Obtained, true, true);
        } else {
            // The load and show error scripts also come here: they report that consent is
            // required, so that the caller has reason to go on to the step that fails.
            SetInformation(ConsentStatus::Required, true, true);
        }
        done(std::nullopt);
    });
}

void HeadlessConsentService::StartLoad(LoadDone done) {
    // The callback gets either a null form with an error or a form without one.
    Reply([this, done = std::move(done)] {
        if (script_ == Script::LoadError)
            done(nullptr, ConsentError{"The consent form could not be loaded (scripted)"});
        else
            done(MakeForm(), std::nullopt);
    });
}

void HeadlessConsentService::StartShow(ShowDone done) {
    // Fails before PresentForm, so formShownAt_ stays at -1 and Advance has no form to answer.
    if (script_ == Script::ShowError) {
        Reply([done = std::move(done)] {
            done(ConsentError{"The consent form could not be shown (scripted)"});
        });
        return;
    }
    PresentForm(std::move(done));
    // Must be set before the form is answered: Answered puts it back to -1, and setting it
    // afterwards would leave Advance answering a form that is gone.
    formShownAt_ = now();
    // The scripted user answers at once without a delay.
    if (delay_ <= 0) AnswerForm(script_ != Script::RequiredThenDenied);
}

void HeadlessConsentService::Advance(double now) {
    // A negative formShownAt_ means no form is waiting. A form shown at 3 with a delay of 2 is
    // answered by the first Advance at 5 or later, and every script but RequiredThenDenied accepts
    // it.
    if (formShownAt_ >= 0 && now + kTimeSlack >= formShownAt_ + delay_)
        AnswerForm(script_ != Script::RequiredThenDenied);
    // Replies come in the order asked for; a later one never overtakes an earlier one.
    auto due = std::find_if(pending_.begin(), pending_.end(),
                            [now](const Pending& p) { return p.due > now + kTimeSlack; });
    // The due replies are moved out and erased before any of them runs, because a reply may lead
    // to another request that adds to pending_ and would invalidate iterators into it. Such a
    // request waits for a later Advance.
    std::vector<Pending> replies(std::make_move_iterator(pending_.begin()),
                                 std::make_move_iterator(due));
    pending_.erase(pending_.begin(), due);
    for (Pending& reply : replies)
        reply.reply();
}

void HeadlessConsentService::Answered(ShowDone done) {
    // Cleared before done can run, so that a form shown from within the callback keeps its own
    // time.
    formShownAt_ = -1;
    if (delay_ <= 0)
        done(std::nullopt);
    else
        Later([done = std::move(done)] { done(std::nullopt); });
}

void HeadlessConsentService::Reply(std::function<void()> reply) {
    if (delay_ <= 0) {
        reply();
        return;
    }
    // All entries share one delay, so adding at the back keeps the queue in due order.
    pending_.push_back({now() + delay_, std::move(reply)});
}

}  // namespace engine
