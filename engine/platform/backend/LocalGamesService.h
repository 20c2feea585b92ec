#pragma once
// The games service on the desktop: a local player profile and leaderboards kept on this
// computer. The player is `player=NAME`, else the account's $USER, else "Pilot"; the scores
// live in `leaderboard_db=FILE` (default leaderboard.db in the game's data folder). When that
// file cannot be opened the error is logged and sign-in fails, so the game carries on without
// the leaderboard.

#include "engine/platform/GamesService.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class PlatformSettings;

class LocalGamesService : public GamesService {
  public:
    LocalGamesService(std::string player, const std::filesystem::path& leaderboardFile);
    static std::unique_ptr<LocalGamesService> FromSettings(const PlatformSettings& settings);
    ~LocalGamesService() override;

    bool IsSignedIn() const override { return signedIn_; }
    void SignIn(SignInCallback done) override;
    // Written at once; `done` follows on the next Pump().
    void SubmitScore(std::string_view leaderboard, int64_t score, SubmitCallback done) override;
    // The screen holds the top ten of the leaderboard.
    void ShowLeaderboard(std::string_view leaderboard) override;

    const std::string& player() const { return player_; }

  private:
    std::string player_;
    std::unique_ptr<LeaderboardTable> table_;
    bool signedIn_ = false;
};

}  // namespace engine
