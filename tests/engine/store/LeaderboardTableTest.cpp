// The desktop leaderboards: each player's best, the top of the table, kept across runs.

#include "engine/store/LeaderboardTable.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

using namespace engine;
using testing::ElementsAre;

namespace {

// Submits scores to a table stored in a temporary file and reads them back through BestScore and
// TopScores. Scores are kept apart by board name, and a player holds one entry per board, which
// only a higher score replaces. The last test opens the same path twice to show that entries come
// from the file.
class LeaderboardTableTest : public testing_support::EngineTest {
  protected:
    std::filesystem::path TablePath() { return TempDir() / "leaderboard.db"; }
};

TEST_F(LeaderboardTableTest, KeepsEachPlayersBest) {
    LeaderboardTable table(TablePath());
    EXPECT_EQ(table.BestScore("total", "Pilot"), std::nullopt);
    table.Submit("total", "Pilot", 500);
    table.Submit("total", "Pilot", 300);
    EXPECT_EQ(table.BestScore("total", "Pilot"), 500);
    // Too large for 32 bits, so the score must stay 64 bits wide all the way to the file and back.
    table.Submit("total", "Pilot", 5'000'000'000);
    EXPECT_EQ(table.BestScore("total", "Pilot"), 5'000'000'000);
    EXPECT_EQ(table.BestScore("other", "Pilot"), std::nullopt);
}

TEST_F(LeaderboardTableTest, OrdersTheTopTenHighestFirstAndEarliestAmongEquals) {
    LeaderboardTable table(TablePath());
    for (int i = 1; i <= 12; ++i)
        table.Submit("total", "P" + std::to_string(i), i * 100);
    table.Submit("total", "Late", 1200);  // ties P12, who got there first
    table.Submit("total", "P1", 1100);    // climbs from the bottom
    table.Submit("elsewhere", "Other", 99999);

    std::vector<LeaderboardEntry> top = table.TopScores("total", 10);
    ASSERT_EQ(top.size(), 10u);
    // Thirteen players compete, so P4, P3 and P2 drop out. P1 stands below P11 at 1100 although
    // its first score came earlier: a tie is settled by when the tied score was reached, not by
    // the player's first entry.
    EXPECT_THAT(top, ElementsAre(LeaderboardEntry{"P12", 1200}, LeaderboardEntry{"Late", 1200},
                                 LeaderboardEntry{"P11", 1100}, LeaderboardEntry{"P1", 1100},
                                 LeaderboardEntry{"P10", 1000}, LeaderboardEntry{"P9", 900},
                                 LeaderboardEntry{"P8", 800}, LeaderboardEntry{"P7", 700},
                                 LeaderboardEntry{"P6", 600}, LeaderboardEntry{"P5", 500}));
    EXPECT_THAT(table.TopScores("elsewhere", 10), ElementsAre(LeaderboardEntry{"Other", 99999}));
    EXPECT_TRUE(table.TopScores("nobody", 10).empty());
}

TEST_F(LeaderboardTableTest, ScoresOutliveTheTableAndNamesAreKeptVerbatim) {
    { LeaderboardTable(TablePath()).Submit("total", "O'Brien; DROP TABLE best_scores", 42); }
    // The first table was a temporary and is already destroyed, so this one can know the entry
    // only from the file.
    LeaderboardTable table(TablePath());
    EXPECT_THAT(table.TopScores("total", 10),
                ElementsAre(LeaderboardEntry{"O'Brien; DROP TABLE best_scores", 42}));
}

}  // namespace
