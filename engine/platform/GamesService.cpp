/*
 * Holds what the derived services share: callbacks queued until Pump(), a single leaderboard
 * screen, and the log line for a submission.
 */
#include "engine/platform/GamesService.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

namespace engine {

const char* GamesResultName(GamesResult result) {
    switch (result) {
        case GamesResult::Success:
            return "Success";
        case GamesResult::NotLoggedIn:
            return "NotLoggedIn";
        case GamesResult::SubmitFailed:
            return "SubmitFailed";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "Unknown";
}

void GamesService::Pump(double realTime) {
    (void)realTime;
    callbacks_.DeliverAll();
}

void GamesService::OpenScreen(LeaderboardScreen screen) {
    // Logged before the move below takes the name and entries away.
    Log::Info(fmt::format("Leaderboard {} shown ({} entries)", screen.leaderboard,
                          screen.topScores.size()));
    // Replaces a screen that is still open.
    screen_ = std::move(screen);
}

void GamesService::LogSubmission(std::string_view leaderboard, int64_t score, GamesResult result) {
    std::string line =
        fmt::format("Score {} to leaderboard {}: {}", score, leaderboard, GamesResultName(result));
    if (result == GamesResult::Success) {
        Log::Info(line);
    } else {
        Log::Error(line);
    }
}

}  // namespace engine
