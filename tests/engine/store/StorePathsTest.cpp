// Where the store files live, and the names damaged files are moved to.

#include "engine/store/StoreError.h"
#include "engine/store/StorePaths.h"
#include "tests/support/EngineTest.h"

#include <fstream>

using namespace engine;

namespace {

// The data and the cache folders follow the same rules, each from its own XDG variable.
struct FolderCase {
    const char* xdgHome;  // given as XDG_DATA_HOME to the one, XDG_CACHE_HOME to the other
    const char* home;
    const char* data;   // nullptr: no folder can be found
    const char* cache;  // empty: nothing is cached
};

class FoldersTest : public testing::TestWithParam<FolderCase> {};

TEST_P(FoldersTest, FollowTheXdgRules) {
    const FolderCase& c = GetParam();
    if (c.data) {
        EXPECT_EQ(DataFolderFor(c.xdgHome, c.home), std::filesystem::path(c.data));
    } else {
        EXPECT_THROW(DataFolderFor(c.xdgHome, c.home), StoreError);
    }
    EXPECT_EQ(CacheFolderFor(c.xdgHome, c.home), std::filesystem::path(c.cache));
}

INSTANTIATE_TEST_SUITE_P(
    Environments, FoldersTest,
    testing::Values(FolderCase{"/xdg", "/home/pilot", "/xdg/skylark", "/xdg/skylark"},
                    FolderCase{"", "/home/pilot", "/home/pilot/.local/share/skylark",
                               "/home/pilot/.cache/skylark"},
                    FolderCase{"relative/xdg", "/home/pilot", "/home/pilot/.local/share/skylark",
                               "/home/pilot/.cache/skylark"},
                    FolderCase{"", "", nullptr, ""}, FolderCase{"", "not/absolute", nullptr, ""}));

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
