// Where the store files live, and the names damaged files are moved to.

#include "engine/store/StoreError.h"
#include "engine/store/StorePaths.h"
#include "tests/support/EngineTest.h"

#include <fstream>

using namespace engine;

namespace {

struct FolderCase {
    const char* xdgDataHome;
    const char* home;
    const char* expected;  // nullptr: no folder can be found
};

class DataFolderTest : public testing::TestWithParam<FolderCase> {};

TEST_P(DataFolderTest, FollowsTheXdgRules) {
    const FolderCase& c = GetParam();
    if (c.expected) {
        EXPECT_EQ(DataFolderFor(c.xdgDataHome, c.home), std::filesystem::path(c.expected));
    } else {
        EXPECT_THROW(DataFolderFor(c.xdgDataHome, c.home), StoreError);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Environments, DataFolderTest,
    testing::Values(FolderCase{"/data", "/home/pilot", "/data/skylark"},
                    FolderCase{"", "/home/pilot", "/home/pilot/.local/share/skylark"},
                    FolderCase{"relative/data", "/home/pilot", "/home/pilot/.local/share/skylark"},
                    FolderCase{"", "", nullptr}, FolderCase{"", "not/absolute", nullptr}));

class MovedAsideNameTest : public testing_support::EngineTest {};

TEST_F(MovedAsideNameTest, StampsTheLocalTimeAndNeverTakesAnExistingName) {
    std::filesystem::path file = TempDir() / "prefs.db";
    std::tm moment{};
    moment.tm_year = 2026 - 1900;
    moment.tm_mon = 11;
    moment.tm_mday = 23;
    moment.tm_hour = 7;
    moment.tm_min = 15;
    moment.tm_sec = 30;
    moment.tm_isdst = -1;
    std::time_t when = std::mktime(&moment);

    std::filesystem::path first = MovedAsideName(file, when);
    EXPECT_EQ(first, TempDir() / "prefs.db.corrupt-20261223-071530");
    std::ofstream(first).close();
    std::filesystem::path second = MovedAsideName(file, when);
    EXPECT_EQ(second, TempDir() / "prefs.db.corrupt-20261223-071530-2");
    std::ofstream(second).close();
    EXPECT_EQ(MovedAsideName(file, when), TempDir() / "prefs.db.corrupt-20261223-071530-3");
}

}  // namespace
