/*
 * Runs a games service from a player name and a LeaderboardTable, with callbacks put off through
 * Later. The constructor opens the table, sign-in succeeds only if that worked, and submitting or
 * showing scores needs the sign-in to have been delivered first. signedIn_ therefore also means
 * that table_ is not null, which SubmitScore and ShowLeaderboard rely on when they use the table
 * unchecked.
 */
#include "engine/platform/backend/LocalGamesService.h"

#include "engine/core/Log.h"
#include "engine/platform/PlatformSettings.h"
#include "engine/store/StoreError.h"
#include "engine/store/StorePaths.h"

#include <cstdlib>

namespace engine {

namespace {
constexpr int kScreenEntries = 10;

// An empty variable counts as unset.
std::string DefaultPlayer() {
    const char* user = std::getenv("USER");
    return user && *user ? user : "Pilot";
}
}  // namespace

LocalGamesService::LocalGamesService(std::string player,
                                     const std::filesystem::path& leaderboardFile)
    : player_(std::move(player)) {
    // A StoreError leaves table_ null, and SignIn later reads that as failure.
    try {
        table_ = std::make_unique<LeaderboardTable>(leaderboardFile);
    } catch (const StoreError& error) {
        Log::Error(std::string("Leaderboards unavailable: ") + error.what());
    }
}

std::unique_ptr<LocalGamesService> LocalGamesService::FromSettings(
    const PlatformSettings& settings) {
    std::string player = settings.GetString("player");
    if (player.empty()) player = DefaultPlayer();
    std::filesystem::path file = settings.Has("leaderboard_db")
                                     ? std::filesystem::path(settings.GetString("leaderboard_db"))
                                     : DefaultLeaderboardPath();
    return std::make_unique<LocalGamesService>(std::move(player), file);
}

LocalGamesService::~LocalGamesService() = default;

// Success is settled now, but signedIn_ turns true only when the queued step runs, so a score
// submitted straight after this call still gets NotLoggedIn. The step uses this, so the service
// must still exist when it runs.
void LocalGamesService::SignIn(SignInCallback done) {
    bool success = table_ != nullptr;
    Later([this, success, done = std::move(done)] {
        if (success) {
            signedIn_ = true;
            Log::Info("Games service sign-in: signed in as " + player_);
        } else {
            Log::Error("Games service sign-in: failed, the leaderboards are unavailable");
        }
        if (done) done(success);
    });
}

void LocalGamesService::SubmitScore(std::string_view leaderboard, int64_t score,
                                    SubmitCallback done) {
    GamesResult result = GamesResult::NotLoggedIn;
    if (signedIn_) {
        try {
            table_->Submit(leaderboard, player_, score);
            result = GamesResult::Success;
        } catch (const StoreError& error) {
            Log::Error(error.what());
            result = GamesResult::SubmitFailed;
        }
    }
    // The view may not outlive this call, so the queued step owns a copy of the name; score and
    // result are already final.
    Later([board = std::string(leaderboard), score, result, done = std::move(done)] {
        LogSubmission(board, score, result);
        if (done) done(result == GamesResult::Success, result);
    });
}

void LocalGamesService::ShowLeaderboard(std::string_view leaderboard) {
    if (!signedIn_) {
        Log::Error("Leaderboard " + std::string(leaderboard) + " not shown: not signed in");
        return;
    }
    try {
        OpenScreen(
            {std::string(leaderboard), player_, table_->TopScores(leaderboard, kScreenEntries)});
    } catch (const StoreError& error) {
        Log::Error("Leaderboard " + std::string(leaderboard) + " not shown: " + error.what());
    }
}

}  // namespace engine
