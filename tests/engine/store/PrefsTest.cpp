// The game's face of the player's data: the installed store, or process memory without one.

#include "engine/store/Prefs.h"
#include "engine/store/PrefsStore.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Checks that the static Prefs calls reach the PrefsStore they are pointed at, and that values
// live in memory when none is installed. Which store is installed is shared static state, so the
// fixture uninstalls it after each test. Values written on one side are read back on the other to
// show that both see the same data.
class PrefsTest : public testing_support::EngineTest {
  protected:
    ~PrefsTest() override { Prefs::Uninstall(); }
};

TEST_F(PrefsTest, ReachesTheInstalledStore) {
    PrefsStore store(TempDir() / "prefs.db");
    store.SetInt("TOTAL_DIAMOND", 4);
    Prefs::Install(&store);
    EXPECT_EQ(Prefs::GetInt("TOTAL_DIAMOND"), 4);
    // This key was never set, so the fallback argument comes back.
    EXPECT_EQ(Prefs::GetInt("FlightControls_RollEnabled", 1), 1);
    Prefs::SetInt("TOTAL_STAR", 8);
    EXPECT_EQ(store.GetInt("TOTAL_STAR"), 8);
    EXPECT_TRUE(Prefs::HasKey("TOTAL_STAR"));
    Prefs::DeleteKey("TOTAL_STAR");
    EXPECT_FALSE(store.HasKey("TOTAL_STAR"));
    Prefs::Save();
    EXPECT_FALSE(store.hasUnsavedChanges());
    Prefs::DeleteAll();
    EXPECT_FALSE(store.HasKey("TOTAL_DIAMOND"));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PrefsTest, WithoutAStoreKeepsValuesInMemoryAndSaysSoOnce) {
    EXPECT_EQ(Prefs::GetInt("TOTAL_SCORE", 5), 5);
    Prefs::SetInt("TOTAL_SCORE", 50);
    Prefs::Save();
    EXPECT_EQ(Prefs::GetInt("TOTAL_SCORE"), 50);
    EXPECT_TRUE(Prefs::HasKey("TOTAL_SCORE"));
    // The five Prefs calls above share one error.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("in memory only"), std::string::npos);
}

TEST_F(PrefsTest, EveryEngineStartsWithNoStoreAndAnEmptyMemory) {
    PrefsStore store;
    Prefs::Install(&store);
    engine.reset();  // a store left installed is reported at shutdown
    EXPECT_EQ(log.Count("Left behind at shutdown: a player-data store is still installed"), 1);

    engine = std::make_unique<Engine>();
    EXPECT_EQ(Prefs::Installed(), nullptr);
    Prefs::SetInt("TOTAL_STAR", 1);
    // The old engine must be gone before the next is made; a plain assignment would construct the
    // new one first.
    engine = nullptr;
    engine = std::make_unique<Engine>();
    log.Clear();
    EXPECT_FALSE(Prefs::HasKey("TOTAL_STAR"));
    EXPECT_EQ(log.Errors().size(), 1u);  // the memory warning again, for the new engine
}

TEST_F(PrefsTest, AStoreThatEndsUninstallsItself) {
    {
        PrefsStore store(TempDir() / "prefs.db");
        Prefs::Install(&store);
    }
    // Without this, Prefs would keep a pointer to a destroyed local.
    EXPECT_EQ(Prefs::Installed(), nullptr);
    EXPECT_EQ(Prefs::GetInt("TOTAL_STAR", 2), 2);
}

}  // namespace
