/*
 * Keeps one row per player and leaderboard and leaves the comparing and ordering to SQL, so no
 * scores are cached here. Submit() writes the row that BestScore() and TopScores() read back.
 */
#include "engine/store/LeaderboardTable.h"

#include "engine/store/backend/Database.h"

namespace engine {

namespace {
// `reached` orders equal scores by who got there first.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS best_scores ("
    " leaderboard TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL,"
    " reached INTEGER NOT NULL, PRIMARY KEY (leaderboard, player))";
}  // namespace

LeaderboardTable::LeaderboardTable(const std::filesystem::path& path)
    : path_(path), database_(Database::Open(path, kSchema)) {}

LeaderboardTable::~LeaderboardTable() = default;

void LeaderboardTable::Submit(std::string_view leaderboard, std::string_view player,
                              int64_t score) {
    // `reached` is one more than the largest in the whole table, and it changes only with the
    // score. If A and B hold 50 with `reached` 1 and 2, A sending 50 again keeps 1 and stays
    // ahead; A sending 60 gets 3.
    Statement submit = database_->Prepare(
        "INSERT INTO best_scores (leaderboard, player, score, reached) "
        "VALUES (?1, ?2, ?3, (SELECT COALESCE(MAX(reached), 0) + 1 FROM best_scores)) "
        "ON CONFLICT (leaderboard, player) DO UPDATE "
        "SET score = excluded.score, reached = excluded.reached "
        "WHERE excluded.score > best_scores.score");
    submit.Bind(1, leaderboard).Bind(2, player).Bind(3, score).Run();
}

std::optional<int64_t> LeaderboardTable::BestScore(std::string_view leaderboard,
                                                   std::string_view player) const {
    Statement best =
        database_->Prepare("SELECT score FROM best_scores WHERE leaderboard = ?1 AND player = ?2");
    best.Bind(1, leaderboard).Bind(2, player);
    // No row is told apart from a best score of 0.
    if (!best.Step()) return std::nullopt;
    return best.IntColumn(0);
}

std::vector<LeaderboardEntry> LeaderboardTable::TopScores(std::string_view leaderboard,
                                                          int count) const {
    Statement top = database_->Prepare(
        "SELECT player, score FROM best_scores WHERE leaderboard = ?1 "
        "ORDER BY score DESC, reached ASC LIMIT ?2");
    // SQLite takes a negative LIMIT as no limit, so a negative count is turned into 0 and gives an
    // empty list.
    top.Bind(1, leaderboard).Bind(2, int64_t{count < 0 ? 0 : count});
    std::vector<LeaderboardEntry> entries;
    while (top.Step())
        entries.push_back({top.TextColumn(0), top.IntColumn(1)});
    return entries;
}

}  // namespace engine
