/*
 * Imitates a games service with scripted results. The script doubles as live state: a successful
 * sign-in sets signedIn in it, and score submission and the leaderboard then go by that flag.
 * Sign-in and submission outcomes are handed to Later, while a leaderboard is opened or refused
 * within the call.
 */
#include "engine/platform/backend/HeadlessGamesService.h"

#include "engine/core/Log.h"
#include "engine/platform/PlatformSettings.h"

namespace engine {

std::unique_ptr<HeadlessGamesService> HeadlessGamesService::FromSettings(
    const PlatformSettings& settings) {
    Script script;
    script.signedIn = settings.GetBool("signed_in", false);
    script.signInSucceeds = settings.GetBool("sign_in_result", true);
    script.submitSucceeds = settings.GetChoice("submit", {"ok", "fail"}, "ok") == "ok";
    script.player = settings.GetString("player", "Pilot");
    return std::make_unique<HeadlessGamesService>(script);
}

void HeadlessGamesService::SignIn(SignInCallback done) {
    // A player who is already signed in succeeds even with sign_in_result=false.
    bool success = script_.signedIn || script_.signInSucceeds;
    Later([this, success, done = std::move(done)] {
        // Signed in from the moment the outcome arrives, as with a real service.
        if (success) script_.signedIn = true;
        Log::Info(std::string("Games service sign-in: ") + (success ? "signed in" : "failed"));
        if (done) done(success);
    });
}

void HeadlessGamesService::SubmitScore(std::string_view leaderboard, int64_t score,
                                       SubmitCallback done) {
    // Decided at the call, not at delivery: a score submitted while a first sign-in is still
    // pending is reported as NotLoggedIn.
    GamesResult result = !script_.signedIn        ? GamesResult::NotLoggedIn
                         : script_.submitSucceeds ? GamesResult::Success
                                                  : GamesResult::SubmitFailed;
    // The name is copied because the caller's view may no longer be valid when the reply runs.
    Later([board = std::string(leaderboard), score, result, done = std::move(done)] {
        LogSubmission(board, score, result);
        if (done) done(result == GamesResult::Success, result);
    });
}

void HeadlessGamesService::ShowLeaderboard(std::string_view leaderboard) {
    if (!script_.signedIn) {
        Log::Error("Leaderboard " + std::string(leaderboard) + " not shown: not signed in");
        return;
    }
    OpenScreen({std::string(leaderboard), script_.player, {}});
}

}  // namespace engine
