// Others on the same store file: a second game is refused; another program's hold on the file
// neither stops a save in its tracks nor loses what the save carried.

#include "engine/store/PrefsStore.h"
#include "engine/store/StoreError.h"
#include "engine/store/backend/Database.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StoreOnDisk.h"

#include <gmock/gmock.h>

#include <unistd.h>

using namespace engine;
using testing::HasSubstr;
using testing_support::StoredOnDisk;

namespace {

// Puts a second user on a store's file and checks what the first one keeps, reports and writes
// later. A second PrefsStore is refused when it opens, while HoldTheFile goes through Database and
// blocks the saves. Changes that could not be written stay pending in the store, and RetrySave,
// given the time in seconds, tries them again at most once a second. Close is the last try and
// logs what it could not write.
class SharedStoreTest : public testing_support::EngineTest {
protected:
    std::filesystem::path StorePath() { return TempDir() / "prefs.db"; }

    // Another program in the middle of writing the file (a backup tool, a database shell).
    std::unique_ptr<Database> HoldTheFile() {
        // Database is opened directly because a second PrefsStore would be refused. "SELECT 1"
        // stands in the place of the table's SQL and changes nothing.
        auto other = Database::Open(StorePath(), "SELECT 1");
        // Takes SQLite's write lock at once, not at the first write. It lasts until COMMIT or
        // ROLLBACK, so the caller has to keep the returned pointer.
        other->Execute("BEGIN IMMEDIATE");
        return other;
    }
};

TEST_F(SharedStoreTest, ASecondGameOnTheSameFileIsRefusedUntilTheFirstCloses) {
    auto first = std::make_unique<PrefsStore>(StorePath());
    first->SetInt("TOTAL_STAR", 4);
    try {
        // Both stores are in one process, so the refusal has to work there too, and the process it
        // names is this one.
        PrefsStore second(StorePath());
        FAIL() << "a second store opened the same file";
    } catch (const StoreError& refusal) {
        EXPECT_THAT(refusal.what(), HasSubstr(StorePath().string()));
        EXPECT_THAT(refusal.what(), HasSubstr("in use by another game"));
        EXPECT_THAT(refusal.what(), HasSubstr("(process " + std::to_string(::getpid()) + ")"));
        EXPECT_THAT(refusal.what(), HasSubstr("--prefs"));
    }
    // The refusal touched nothing of the first game's.
    EXPECT_TRUE(first->Save());
    first.reset();
    EXPECT_EQ(PrefsStore(StorePath()).GetInt("TOTAL_STAR"), 4);
}

TEST_F(SharedStoreTest, ASaveMeetingAHeldFileKeepsItsChangesAndGoesThroughLater) {
    PrefsStore store(StorePath());
    store.SetInt("TOTAL_STAR", 13);
    // A sum, not a set: it stays pending as +800 and is added to whatever the file holds when the
    // save succeeds.
    store.AddInt("TOTAL_SCORE", 800);
    auto other = HoldTheFile();

    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.hasUnsavedChanges());
    EXPECT_THAT(store.saveError(), HasSubstr("locked"));
    EXPECT_EQ(store.GetInt("TOTAL_STAR"), 13);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("kept and saved again"));
    // Failing again, it says nothing more.
    EXPECT_FALSE(store.Save());
    store.RetrySave(10.0);
    // Only 0.9 seconds after the try at 10.0, so too early for another.
    store.RetrySave(10.9);
    EXPECT_EQ(log.Errors().size(), 1u);

    // Written inside the other program's own transaction. The pending +800 must land on top of
    // this 500, giving 1300, while the set of TOTAL_STAR simply stores 13.
    other->Execute("INSERT INTO prefs VALUES ('TOTAL_SCORE', 500)");
    other->Execute("COMMIT");
    // The file is free now, but 0.95 seconds have passed since 10.0; the try at 11.0 is the first
    // one due.
    store.RetrySave(10.95);
    EXPECT_TRUE(store.hasUnsavedChanges()) << "tried again before a second had passed";
    store.RetrySave(11.0);
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_TRUE(store.saveError().empty());
    EXPECT_TRUE(log.Contains("The player's data is saved again"));
    EXPECT_EQ(StoredOnDisk(StorePath(), "TOTAL_STAR"), 13);
    EXPECT_EQ(StoredOnDisk(StorePath(), "TOTAL_SCORE"), 1300);
}

TEST_F(SharedStoreTest, ADeviceValueMeetingAHeldFileIsKeptAndWrittenLater) {
    using testing_support::DeviceValueOnDisk;
    PrefsStore store(StorePath());
    store.SetInt("TOTAL_STAR", 2);  // the player's, not saved: it stays out of the file
    auto other = HoldTheFile();
    store.SetDeviceString("IABTCF_TCString", "answer");
    EXPECT_EQ(store.GetDeviceString("IABTCF_TCString"), "answer");
    EXPECT_TRUE(store.hasUnsavedDeviceValues());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("kept and saved again"));
    store.RetrySave(5.0);
    store.RetrySave(5.5);

    // Nothing was written in this transaction; committing just lets go of the file. The try at 6.0
    // comes a full second after the one at 5.0.
    other->Execute("COMMIT");
    store.RetrySave(6.0);
    EXPECT_FALSE(store.hasUnsavedDeviceValues());
    EXPECT_EQ(DeviceValueOnDisk(StorePath(), "IABTCF_TCString"), "answer");
    // The retry wrote the device value alone: the player's change still waits for a save of its
    // own.
    EXPECT_EQ(StoredOnDisk(StorePath(), "TOTAL_STAR"), std::nullopt);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(SharedStoreTest, ClosingOnAFileHeldToTheEndSaysWhatIsLost) {
    auto store = std::make_unique<PrefsStore>(StorePath());
    store->SetInt("TOTAL_STAR", 13);
    store->Save();
    // Pending as +3 on the saved 13, which is why the message shows "+3" and not 16.
    store->AddInt("TOTAL_STAR", 3);
    store->SetInt("SELECTED_CAR", 2);
    auto other = HoldTheFile();

    EXPECT_FALSE(store->Close());
    EXPECT_FALSE(store->Close()) << "the answer stays";
    ASSERT_FALSE(log.Errors().empty());
    // The last error, since the failed save may have logged others before it.
    std::string lost = log.Errors().back();
    EXPECT_THAT(lost, HasSubstr(StorePath().string()));
    EXPECT_THAT(lost, HasSubstr("SELECTED_CAR = 2, TOTAL_STAR +3"));
    // Ended while the file is still held, so no late save can slip in: the file keeps 13.
    store.reset();
    other->Execute("ROLLBACK");
    EXPECT_EQ(StoredOnDisk(StorePath(), "TOTAL_STAR"), 13);
    // The file is let go: the next game opens it.
    EXPECT_EQ(PrefsStore(StorePath()).GetInt("TOTAL_STAR"), 13);
}

}  // namespace
