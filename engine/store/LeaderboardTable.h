#pragma once
// Each player's best score per leaderboard, kept in a database file of its own (the desktop
// games service's leaderboards). A submission is durable when Submit() returns.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Database;

struct LeaderboardEntry {
    std::string player;
    int64_t score = 0;
    bool operator==(const LeaderboardEntry&) const = default;
};

class LeaderboardTable {
  public:
    // As PrefsStore: folders created, a damaged file moved aside, StoreError when the file
    // cannot be created or opened.
    explicit LeaderboardTable(const std::filesystem::path& path);
    ~LeaderboardTable();
    LeaderboardTable(const LeaderboardTable&) = delete;
    LeaderboardTable& operator=(const LeaderboardTable&) = delete;

    // Keeps `score` when it beats the player's best on that leaderboard (a lower or equal
    // score leaves the best as it was). Throws StoreError when it cannot be written.
    void Submit(std::string_view leaderboard, std::string_view player, int64_t score);
    std::optional<int64_t> BestScore(std::string_view leaderboard, std::string_view player) const;
    // The best `count` players, highest first; among equal scores whoever reached it first.
    std::vector<LeaderboardEntry> TopScores(std::string_view leaderboard, int count) const;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    std::unique_ptr<Database> database_;
};

}  // namespace engine
