// Sums made in the store: added to what the file holds when the save runs, and stopped at the
// ends of 32 bits.

#include "engine/store/PrefsStore.h"
#include "engine/store/backend/Database.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StoreOnDisk.h"

#include <gmock/gmock.h>

#include <functional>

using namespace engine;
using testing_support::StoredOnDisk;

namespace {

// Checks that AddInt reads as a finished total at once but is saved as a change to what the file
// holds at that moment. Each SumCase may prepare the file behind the store, makes its changes
// through the open store, then compares the value read before the save with the one on disk and
// the one read after it. Totals stop at these two limits instead of wrapping round. The last test
// changes the file between the add and the save.
constexpr int32_t kMax = INT32_MAX;
constexpr int32_t kMin = INT32_MIN;

class StoreSumsTest : public testing_support::EngineTest {
protected:
    std::filesystem::path StorePath() { return TempDir() / "prefs.db"; }

    // Writes as another program would, past the game's hold on the store.
    void WriteBehindTheStore(const char* sql) {
        // Goes round PrefsStore, which would refuse a second opening. It works beside an open
        // store only while that store is not writing.
        auto other = Database::Open(StorePath(), "SELECT 1");
        other->Execute(sql);
    }
};

struct SumCase {
    // Used as the end of the test's name, so letters and digits only.
    const char* name;
    // What the file holds before the store opens (SQL), or nullptr.
    const char* before;
    // Changes made through the open store before it saves.
    std::function<void(PrefsStore&)> change;
    // What GetInt gives while the change is still pending; it must already be cut to the 32-bit
    // range.
    int32_t readBeforeSave;
    int64_t onDiskAfterSave;
};

class StoreSumTest : public StoreSumsTest, public testing::WithParamInterface<SumCase> {};

TEST_P(StoreSumTest, AddsInTheFileAndReadsTheSameAtOnce) {
    if (GetParam().before) {
        { PrefsStore(StorePath()).SetInt("SEED", 0); }
        // The SQL needs the prefs table, so a short-lived store has made the file first, with SEED
        // as its only row.
        WriteBehindTheStore(GetParam().before);
    }
    PrefsStore store(StorePath());
    GetParam().change(store);
    // Checked before the save, so the store has to work out the total itself, stored value
    // included.
    EXPECT_EQ(store.GetInt("TOTAL"), GetParam().readBeforeSave);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(StoredOnDisk(StorePath(), "TOTAL"), GetParam().onDiskAfterSave);
    EXPECT_EQ(store.GetInt("TOTAL"), GetParam().onDiskAfterSave);
}

const char* kStored1000 = "INSERT INTO prefs VALUES ('TOTAL', 1000)";
// 47 below the largest value, so adding 100 would pass it.
const char* kStoredNearMax = "INSERT INTO prefs VALUES ('TOTAL', 2147483600)";
// 48 above the smallest value, so taking 100 away would pass it.
const char* kStoredNearMin = "INSERT INTO prefs VALUES ('TOTAL', -2147483600)";
// Turns both rows into text. The sum then starts from zero: adding 7 gives 7, and the save
// replaces the text.
const char* kStoredText =
    "UPDATE prefs SET value = 'many' WHERE key = 'SEED'; "
    "INSERT INTO prefs VALUES ('TOTAL', 'many')";

// The deltas are 64 bits wide, so a single one can exceed the whole 32-bit range; INT64_MAX on an
// absent key must still stop at kMax.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreSumTest,
    testing::Values(SumCase{"ToAnAbsentKey", nullptr, [](PrefsStore& s) { s.AddInt("TOTAL", 800); },
                            800, 800},
                    SumCase{"ToAStoredValue", kStored1000,
                            [](PrefsStore& s) { s.AddInt("TOTAL", 800); }, 1800, 1800},
                    SumCase{"TwiceInOneSave", kStored1000,
                            [](PrefsStore& s) {
                                s.AddInt("TOTAL", 100);
                                // Both sums count in one save: 1000 + 100 - 30 = 1070.
                                s.AddInt("TOTAL", -30);
                            },
                            1070, 1070},
                    SumCase{"StopsAtTheLargest", kStoredNearMax,
                            [](PrefsStore& s) { s.AddInt("TOTAL", 100); }, kMax, kMax},
                    SumCase{"StopsAtTheSmallest", kStoredNearMin,
                            [](PrefsStore& s) { s.AddInt("TOTAL", -100); }, kMin, kMin},
                    SumCase{"AHugeDeltaStops", nullptr,
                            [](PrefsStore& s) { s.AddInt("TOTAL", INT64_MAX); }, kMax, kMax},
                    SumCase{"AfterASetInTheSameSave", kStored1000,
                            [](PrefsStore& s) {
                                s.SetInt("TOTAL", 5);
                                // Added to the pending 5, not to the stored 1000: 15, and not
                                // 1010.
                                s.AddInt("TOTAL", 10);
                            },
                            15, 15},
                    SumCase{"AfterADeleteInTheSameSave", kStored1000,
                            [](PrefsStore& s) {
                                s.DeleteKey("TOTAL");
                                // The delete comes first, so the sum starts from zero and gives
                                // 10. If the order were lost, the old 1000 would come back as
                                // 1010.
                                s.AddInt("TOTAL", 10);
                            },
                            10, 10},
                    SumCase{"AfterDeleteAll", kStored1000,
                            [](PrefsStore& s) {
                                // The same rule when every key is cleared: the stored 1000 must
                                // not be counted.
                                s.DeleteAll();
                                s.AddInt("TOTAL", 10);
                            },
                            10, 10},
                    SumCase{"ToAValueTheGameCannotRead", kStoredText,
                            [](PrefsStore& s) { s.AddInt("TOTAL", 7); }, 7, 7}),
    [](const auto& info) { return std::string(info.param.name); });

// Another writer's change between this store's read and its save is added to, not replaced:
// two sessions' totals both count.
TEST_F(StoreSumsTest, WhatAnotherWriterStoredMeanwhileIsKept) {
    { PrefsStore(StorePath()).SetInt("TOTAL_SCORE", 1000); }
    PrefsStore store(StorePath());
    // AddInt returns the new total as this store knows it: 1000 + 2800.
    EXPECT_EQ(store.AddInt("TOTAL_SCORE", 2800), 3800);
    // The other session also earned 2800 from the same 1000. Saving this store's total would leave
    // 3800 and lose one of the two; adding its 2800 to the file gives 6600.
    WriteBehindTheStore("UPDATE prefs SET value = 3800 WHERE key = 'TOTAL_SCORE'");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(StoredOnDisk(StorePath(), "TOTAL_SCORE"), 6600);
    // After the save the store reads the file's total, not the 3800 it gave before.
    EXPECT_EQ(store.GetInt("TOTAL_SCORE"), 6600);
}

}  // namespace
