#pragma once
// The games service: the player's sign-in and the leaderboards.
//
// Every callback runs once, on the main loop, from the first Pump() after the call that asked
// for it — never inside that call. The runtime calls Pump() once a frame.

#include "engine/platform/backend/MainLoopMailbox.h"
#include "engine/store/LeaderboardTable.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class GamesResult {
    Success,
    NotLoggedIn,   // the player is not signed in
    SubmitFailed,  // the service could not keep the score
};

// "Success", "NotLoggedIn", "SubmitFailed".
const char* GamesResultName(GamesResult result);

// The leaderboard screen the service opened over the game, for the UI to draw.
struct LeaderboardScreen {
    std::string leaderboard;
    std::string player;                       // who is signed in
    std::vector<LeaderboardEntry> topScores;  // best first, at most ten
};

class GamesService {
  public:
    using SignInCallback = std::function<void(bool success)>;
    using SubmitCallback = std::function<void(bool success, GamesResult result)>;

    virtual ~GamesService() = default;

    virtual bool IsSignedIn() const = 0;
    // Signs the player in; `done` reports the outcome (true at once when already signed in).
    virtual void SignIn(SignInCallback done) = 0;
    // Keeps the score on the leaderboard (the service keeps each player's best).
    virtual void SubmitScore(std::string_view leaderboard, int64_t score, SubmitCallback done) = 0;
    // Opens the leaderboard's screen over the game; only while signed in.
    virtual void ShowLeaderboard(std::string_view leaderboard) = 0;

    // Main loop, once a frame: delivers the callbacks due.
    void Pump(double realTime);

    const std::optional<LeaderboardScreen>& leaderboardScreen() const { return screen_; }
    void CloseLeaderboard() { screen_.reset(); }

  protected:
    // Delivered by the next Pump().
    void Later(std::function<void()> delivery) { callbacks_.Post(std::move(delivery)); }
    void OpenScreen(LeaderboardScreen screen);
    // The line every implementation writes for a finished submission.
    static void LogSubmission(std::string_view leaderboard, int64_t score, GamesResult result);

  private:
    MainLoopMailbox callbacks_;
    std::optional<LeaderboardScreen> screen_;
};

}  // namespace engine
