// The player's data store: values, what reaches the file and when, and damaged files.

#include "engine/store/PrefsStore.h"
#include "engine/store/StoreError.h"
#include "engine/store/backend/Database.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StoreOnDisk.h"

#include <gmock/gmock.h>

#include <fstream>
#include <random>

using namespace engine;
using testing::HasSubstr;
using testing_support::StoredOnDisk;

namespace {

// Drives PrefsStore through real files in the test's temporary folder and compares what the open
// store answers with what a separate look at the file finds and what a reopened store reads. The
// player's values wait in memory until Save or the end of the store, while device values go to the
// file at once. Damaged files, paths that cannot be made and values of the wrong type run as
// parameterized cases on fixtures derived from PrefsStoreTest. A store has to end before the same
// path is opened again, so the tests close it with an inner scope, a temporary or reset().
class PrefsStoreTest : public testing_support::EngineTest {
protected:
    // Nothing here makes the "data" folder. A test that puts a file there before any store is
    // opened has to create the folder itself, as EmptyFileIsANewStore does.
    std::filesystem::path StorePath() { return TempDir() / "data" / "prefs.db"; }

    // Files in the store's folder whose names start with "prefs.db.corrupt-".
    std::vector<std::filesystem::path> MovedAside() {
        // Listing a missing folder throws, so this is for use once the store's folder exists. The
        // order of the names is unspecified; a test that needs one particular file checks the
        // count first.
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(StorePath().parent_path()))
            if (entry.path().filename().string().starts_with("prefs.db.corrupt-"))
                found.push_back(entry.path());
        return found;
    }

    // Reads in binary so that the bytes compare exactly. A file that cannot be opened gives an
    // empty string, not an error.
    static std::string ReadAll(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
};

TEST_F(PrefsStoreTest, ReadsBackWhatWasSetAndDefaultsWhatWasNot) {
    PrefsStore store(StorePath());
    EXPECT_EQ(store.GetInt("TOTAL_STAR"), 0);
    // The second argument is what an unset key reads as; without it the answer is 0.
    EXPECT_EQ(store.GetInt("FlightControls_RollEnabled", 1), 1);
    EXPECT_FALSE(store.HasKey("TOTAL_STAR"));

    store.SetInt("TOTAL_STAR", 12);
    // A second set replaces the first: 13 is read below, not 12 or 25.
    store.SetInt("TOTAL_STAR", 13);
    store.SetInt("LOW", INT32_MIN);
    store.SetInt("HIGH", INT32_MAX);
    // The default of 99 must lose to the stored 13.
    EXPECT_EQ(store.GetInt("TOTAL_STAR", 99), 13);
    EXPECT_TRUE(store.HasKey("TOTAL_STAR"));
    EXPECT_EQ(store.GetInt("LOW"), INT32_MIN);
    EXPECT_EQ(store.GetInt("HIGH"), INT32_MAX);

    store.DeleteKey("TOTAL_STAR");
    // Deleting a key that was never set is allowed and does nothing.
    store.DeleteKey("NEVER_SET");
    EXPECT_FALSE(store.HasKey("TOTAL_STAR"));
    EXPECT_EQ(store.GetInt("TOTAL_STAR", 7), 7);

    // Nothing was saved in this test, so this has to drop values that exist only as pending
    // changes.
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("LOW"));
    EXPECT_FALSE(store.HasKey("HIGH"));
}

TEST_F(PrefsStoreTest, OnlySavedValuesReachTheFile) {
    PrefsStore writer(StorePath());
    writer.SetInt("TOTAL_STAR", 5);
    // nullopt means the file has no such row, which differs from a stored 0.
    EXPECT_EQ(StoredOnDisk(StorePath(), "TOTAL_STAR"), std::nullopt);

    EXPECT_TRUE(writer.Save());
    EXPECT_FALSE(writer.hasUnsavedChanges());
    // Set after the save, so it must be missing from the file while the earlier 5 is there.
    writer.SetInt("TOTAL_DIAMOND", 2);
    EXPECT_EQ(StoredOnDisk(StorePath(), "TOTAL_STAR"), 5);
    EXPECT_EQ(StoredOnDisk(StorePath(), "TOTAL_DIAMOND"), std::nullopt);
}

TEST_F(PrefsStoreTest, ClosingSavesEveryChange) {
    {
        PrefsStore store(StorePath());
        store.SetInt("KEPT", 1);
        store.SetInt("GONE", 2);
        store.SetInt("CHANGED", 3);
        // Saved halfway so that the delete and the change below have to act on rows already in the
        // file, not just on pending values. The closing brace then does the second save.
        store.Save();
        store.DeleteKey("GONE");
        store.SetInt("CHANGED", 4);
        store.SetInt("NEW", 5);
    }
    PrefsStore store(StorePath());
    EXPECT_EQ(store.GetInt("KEPT"), 1);
    EXPECT_FALSE(store.HasKey("GONE"));
    EXPECT_EQ(store.GetInt("CHANGED"), 4);
    EXPECT_EQ(store.GetInt("NEW"), 5);
}

TEST_F(PrefsStoreTest, DeleteAllThenSetKeepsOnlyTheNewValues) {
    {
        PrefsStore store(StorePath());
        store.SetInt("OLD", 1);
        // Puts OLD in the file, so that DeleteAll has a row to remove and not only a pending
        // change to forget.
        store.Save();
        store.DeleteAll();
        // The save must clear the old rows before it writes this one; in the other order FRESH
        // would be wiped too.
        store.SetInt("FRESH", 2);
        store.Save();
    }
    PrefsStore store(StorePath());
    EXPECT_FALSE(store.HasKey("OLD"));
    EXPECT_EQ(store.GetInt("FRESH"), 2);
}

TEST_F(PrefsStoreTest, KeysThatLookLikeSqlAreStoredVerbatim) {
    // Quotes, statement ends, comment marks, wildcards and letters outside ASCII: each would break
    // or change a statement that had the key pasted into its text.
    const std::vector<std::string> keys = {"it's",         "\"quoted\"", "a; DROP TABLE prefs; --",
                                           "') OR 1=1 --", "%_*",        "",
                                           "ünïcødé",      "CAR_ARRAY0"};
    {
        PrefsStore store(StorePath());
        // Each key gets its own value, its index plus 10, so a mix-up between keys shows: "it's"
        // holds 10 and "CAR_ARRAY0" holds 17.
        for (size_t i = 0; i < keys.size(); ++i)
            store.SetInt(keys[i], static_cast<int>(i) + 10);
    }
    PrefsStore store(StorePath());
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int>(i) + 10) << keys[i];
    EXPECT_FALSE(store.HasKey("CAR_ARRAY1"));
    // Pasted into a DELETE, this key would match every row. That "it's" still reads 10 from the
    // file shows that one row went and the others stayed.
    store.DeleteKey("') OR 1=1 --");
    store.Save();
    EXPECT_EQ(StoredOnDisk(StorePath(), "it's"), 10);
    EXPECT_EQ(StoredOnDisk(StorePath(), "') OR 1=1 --"), std::nullopt);
}

TEST_F(PrefsStoreTest, ANameThatLooksLikeAUriIsAPlainFile) {
    // SQLite can read such a name as a URI asking for a database in memory, and the value would
    // then be gone when the store closed.
    const char* name = "file:prefs.db?mode=memory";
    std::filesystem::path before = std::filesystem::current_path();
    // The name is relative, so the file lands in the working directory. That setting belongs to
    // the whole process and is put back before the checks.
    std::filesystem::current_path(TempDir());
    { PrefsStore(name).SetInt("TOTAL_STAR", 4); }
    // The first temporary store has closed and saved by now, so the 4 can come only from a file.
    int reread = PrefsStore(name).GetInt("TOTAL_STAR");
    std::filesystem::current_path(before);
    EXPECT_EQ(reread, 4);
    EXPECT_TRUE(std::filesystem::exists(TempDir() / name));
}

TEST_F(PrefsStoreTest, StoreInMemoryKeepsValuesForItsLifeOnly) {
    // Without a path there is no file: Save still reports success, the values stay readable and
    // path() is empty.
    PrefsStore store;
    store.SetInt("TOTAL_SCORE", 100);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.GetInt("TOTAL_SCORE"), 100);
    EXPECT_TRUE(store.path().empty());
}

struct DamageCase {
    // Becomes the end of the test's name, so it must be unique in the suite and made of letters
    // and digits.
    const char* name;
    // Damages the file the test made with a few saved values.
    void (*damage)(const std::filesystem::path& file);
};

void WriteRandomBytes(const std::filesystem::path& file) {
    // The fixed seed makes the same bytes in every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string bytes(8192, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

void CutInHalf(const std::filesystem::path& file) {
    // The start of the file stays as it was, so the loss cannot be seen from the header alone.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
}

void KeepOnlyTheFirstBytes(const std::filesystem::path& file) {
    // SQLite's header takes 100 bytes, so 50 leave even that incomplete.
    std::filesystem::resize_file(file, 50);
}

void WriteText(const std::filesystem::path& file) {
    // Readable text of 29 bytes without the signature that a SQLite file starts with.
    std::ofstream(file, std::ios::trunc) << "TOTAL_STAR=5\nTOTAL_DIAMOND=2\n";
}

class DamagedStoreTest : public PrefsStoreTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, IsMovedAsideAndTheStoreStartsEmpty) {
    {
        // The inner scope saves all 400 rows and lets go of the file before it is damaged.
        PrefsStore store(StorePath());
        // Enough rows for several pages, so a cut loses some of them.
        for (int i = 0; i < 400; ++i)
            store.SetInt("LEVEL_SCORE_WITH_A_LONG_NAME_" + std::to_string(i), i);
    }
    GetParam().damage(StorePath());
    // Taken before the store opens again, because opening moves the damaged file away and puts a
    // new one in its place.
    std::string damagedBytes = ReadAll(StorePath());

    PrefsStore store(StorePath());
    EXPECT_FALSE(store.HasKey("LEVEL_SCORE_WITH_A_LONG_NAME_1"));
    std::vector<std::filesystem::path> aside = MovedAside();
    // An ASSERT, since the lines below use aside[0].
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(aside[0]), damagedBytes);
    // Date and time only: the whole name must match, so a first move gets no counter at its end.
    EXPECT_THAT(aside[0].filename().string(),
                testing::MatchesRegex(R"(prefs\.db\.corrupt-[0-9]{8}-[0-9]{6})"));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr(StorePath().string()));
    EXPECT_THAT(log.Errors()[0], HasSubstr(aside[0].string()));

    // The new file must work like any other, and using it must not report the damage a second
    // time.
    store.SetInt("TOTAL_STAR", 3);
    store.Save();
    EXPECT_EQ(StoredOnDisk(StorePath(), "TOTAL_STAR"), 3);
    EXPECT_EQ(log.Errors().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedStoreTest,
                         testing::Values(DamageCase{"RandomBytes", WriteRandomBytes},
                                         DamageCase{"CutInHalf", CutInHalf},
                                         DamageCase{"HeaderOnly", KeepOnlyTheFirstBytes},
                                         DamageCase{"TextFile", WriteText}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, EmptyFileIsANewStore) {
    std::filesystem::create_directories(StorePath().parent_path());
    // A file of no bytes is a valid empty database to SQLite, so it must be neither moved aside
    // nor reported.
    std::ofstream(StorePath()).close();
    PrefsStore store(StorePath());
    EXPECT_FALSE(store.HasKey("TOTAL_STAR"));
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PrefsStoreTest, MakesTheMissingFolders) {
    std::filesystem::path deep = TempDir() / "a" / "b" / "c" / "prefs.db";
    // The temporary store ends with this statement, which saves the value and frees the file for
    // the next line.
    PrefsStore(deep).SetInt("TOTAL_STAR", 1);
    EXPECT_EQ(PrefsStore(deep).GetInt("TOTAL_STAR"), 1);
}

struct UncreatableCase {
    // Used as the end of the test's name, like the name in DamageCase.
    const char* name;
    // Returns a store path that cannot be made, after arranging the folder under `root`.
    std::filesystem::path (*arrange)(const std::filesystem::path& root);
};

class UncreatableStoreTest : public PrefsStoreTest,
                             public testing::WithParamInterface<UncreatableCase> {};

TEST_P(UncreatableStoreTest, ThrowsNamingThePath) {
    std::filesystem::path path = GetParam().arrange(TempDir());
    try {
        PrefsStore store(path);
        // Reached only if the constructor did not throw. An exception of another type is not
        // caught here, and GoogleTest reports it as a failure.
        FAIL() << "opened " << path;
    } catch (const StoreError& error) {
        EXPECT_THAT(error.what(), HasSubstr(path.string()));
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, UncreatableStoreTest,
                         testing::Values(UncreatableCase{"FolderIsAFile",
                                                         [](const std::filesystem::path& root) {
                                                             // A plain file stands where a folder is needed, so
                                                             // "plain/skylark" cannot be made under it.
                                                             std::ofstream(root / "plain").close();
                                                             return root / "plain" / "skylark" /
                                                                    "prefs.db";
                                                         }},
                                         UncreatableCase{"FileIsAFolder",
                                                         [](const std::filesystem::path& root) {
                                                             // The store's own path is a folder here, so its
                                                             // parent exists but no file can be opened under that
                                                             // name.
                                                             std::filesystem::create_directories(
                                                                 root / "prefs.db");
                                                             return root / "prefs.db";
                                                         }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

struct StoredValueCase {
    const char* name;
    // Pasted into the INSERT as it stands, so a text carries its own SQL quotes.
    const char* sqlValue;  // as written into the file by something other than the game
    const char* shown;     // how the error shows it
};

class WrongTypedValueTest : public PrefsStoreTest,
                            public testing::WithParamInterface<StoredValueCase> {
protected:
    // A file whose value column takes anything, as another program may have written it.
    void WriteRows() {
        // The value column has no type, so SQLite keeps each value in the kind it was given
        // instead of converting it.
        auto database = Database::Open(
            StorePath(), "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)");
        // A sound row beside the bad one, to show that one unreadable value does not cost the
        // player the others.
        database->Execute("INSERT INTO prefs (key, value) VALUES ('TOTAL_STAR', 4)");
        database
            ->Prepare(("INSERT INTO prefs (key, value) VALUES ('SOUND_ON', " +
                       std::string(GetParam().sqlValue) + ")")
                          .c_str())
            .Run();
    }
};

TEST_P(WrongTypedValueTest, ReadsAsUnsetWithAnErrorAndStaysInTheFile) {
    WriteRows();
    {
        PrefsStore store(StorePath());
        EXPECT_EQ(store.GetInt("TOTAL_STAR"), 4);
        EXPECT_FALSE(store.HasKey("SOUND_ON"));
        EXPECT_EQ(store.GetInt("SOUND_ON", -1), -1);
        // One error for the value, although it was asked for twice above.
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_THAT(log.Errors()[0], HasSubstr(StorePath().string()));
        EXPECT_THAT(log.Errors()[0], HasSubstr("\"SOUND_ON\""));
        EXPECT_THAT(log.Errors()[0], HasSubstr(GetParam().shown));
        // The save at the end of this scope writes another key and must leave the unreadable row
        // alone.
        store.SetInt("TOTAL_STAR", 5);
    }
    // Cleared so that the next opening's errors are counted by themselves.
    log.Clear();
    {
        PrefsStore store(StorePath());
        EXPECT_EQ(store.GetInt("TOTAL_STAR"), 5);
        EXPECT_EQ(log.Errors().size(), 1u) << "the value the game could not read is kept";
        // Setting the key replaces the unreadable value, so the third opening reads 1 and logs
        // nothing.
        store.SetInt("SOUND_ON", 1);
    }
    log.Clear();
    EXPECT_EQ(PrefsStore(StorePath()).GetInt("SOUND_ON"), 1);
    EXPECT_TRUE(log.Errors().empty());
}

// The consent service keeps its answer beside the player's data: "IABTCF_gdprApplies" as an
// integer, "IABTCF_TCString" as a text.
TEST_F(PrefsStoreTest, DeviceValuesAreKeptApartFromThePlayersKeys) {
    using testing_support::DeviceValueOnDisk;
    // Held by pointer so that reset() can close it before the same file is opened again below.
    auto store = std::make_unique<PrefsStore>(StorePath());
    EXPECT_EQ(store->GetDeviceInt("IABTCF_gdprApplies"), 0);
    EXPECT_EQ(store->GetDeviceString("IABTCF_TCString"), "");

    store->SetDeviceInt("IABTCF_gdprApplies", 1);
    store->SetDeviceString("IABTCF_TCString", "it's; DROP TABLE prefs");
    store->SetInt("TOTAL_STAR", 4);
    // Each kind reads as the default through the other kind's getter, and the player's keys
    // are another name space.
    EXPECT_EQ(store->GetDeviceString("IABTCF_gdprApplies", "none"), "none");
    // An existing value of the wrong kind gives the default, with no conversion and, as the end of
    // the test checks, no error.
    EXPECT_EQ(store->GetDeviceInt("IABTCF_TCString", -1), -1);
    EXPECT_FALSE(store->HasKey("IABTCF_gdprApplies"));
    EXPECT_EQ(store->GetDeviceInt("TOTAL_STAR", -1), -1);

    // On the disk at once, without the player's unsaved change.
    EXPECT_EQ(DeviceValueOnDisk(StorePath(), "IABTCF_gdprApplies"), "1");
    EXPECT_EQ(DeviceValueOnDisk(StorePath(), "IABTCF_TCString"), "it's; DROP TABLE prefs");
    EXPECT_EQ(testing_support::StoredOnDisk(StorePath(), "TOTAL_STAR"), std::nullopt);
    EXPECT_FALSE(store->hasUnsavedDeviceValues());

    // Clears the player's keys only; the device values must survive it, both in this store and in
    // the file.
    store->DeleteAll();
    store->Save();
    EXPECT_EQ(store->GetDeviceInt("IABTCF_gdprApplies"), 1);
    store.reset();
    PrefsStore reopened(StorePath());
    EXPECT_EQ(reopened.GetDeviceInt("IABTCF_gdprApplies"), 1);
    EXPECT_EQ(reopened.GetDeviceString("IABTCF_TCString"), "it's; DROP TABLE prefs");
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PrefsStoreTest, DeviceValuesChangeKindAndInMemoryLastTheStoresLife) {
    {
        PrefsStore store(StorePath());
        store.SetDeviceString("value", "text");
        // One name holds one value: the integer replaces the text, so after reopening the text
        // getter gives its default.
        store.SetDeviceInt("value", 7);
    }
    {
        PrefsStore store(StorePath());
        EXPECT_EQ(store.GetDeviceInt("value"), 7);
        EXPECT_EQ(store.GetDeviceString("value", "default"), "default");
    }
    // Without a file, device values are still kept for as long as the store lives.
    PrefsStore memory;
    memory.SetDeviceInt("IABTCF_gdprApplies", 1);
    EXPECT_EQ(memory.GetDeviceInt("IABTCF_gdprApplies"), 1);
    EXPECT_TRUE(log.Errors().empty());
}

// Besides the wrong kinds there are integers that do not fit 32 bits: 99999999999 is past
// 2147483647, and -2147483649 is one below the smallest. A NULL shows as nothing between the
// parentheses, and for a blob only the opening one is checked.
INSTANTIATE_TEST_SUITE_P(
    Values, WrongTypedValueTest,
    testing::Values(StoredValueCase{"Text", "'yes'", "(yes)"},
                    StoredValueCase{"Real", "12.75", "(12.75)"},
                    StoredValueCase{"PastTheInts", "99999999999", "(99999999999)"},
                    StoredValueCase{"BelowTheInts", "-2147483649", "(-2147483649)"},
                    StoredValueCase{"Null", "NULL", "()"}, StoredValueCase{"Blob", "x'00ff'", "("}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
