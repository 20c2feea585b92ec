// Fuzz target: the player's store and the local leaderboard reading a file of any bytes, then
// a short session on each (values read, added, saved, the store closed; a score submitted and
// the table read). A damaged file must be moved aside and the store start empty, or be refused
// with a StoreError; anything else is a finding.

#include "tests/fuzz/FuzzGame.h"

#include "engine/core/Integers.h"
#include "engine/store/LeaderboardTable.h"
#include "engine/store/PrefsStore.h"
#include "engine/store/StoreError.h"

#include <cstdlib>
#include <system_error>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::filesystem::path folder = fuzzing::WorkFolder() / "store";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    std::filesystem::path file = fuzzing::WriteWorkFile("store/prefs.db", data, size);
    std::filesystem::path board = fuzzing::WriteWorkFile("store/leaderboard.db", data, size);
    try {
        engine::LeaderboardTable table(board);
        table.TopScores("Level1", 10);
        table.Submit("Level1", "Player", 2800);
        if (table.BestScore("Level1", "Player").value_or(0) < 2800) std::abort();
    } catch (const engine::StoreError&) {
    }
    try {
        engine::PrefsStore store(file);
        int32_t before = store.GetInt("TOTAL_STAR");
        store.GetDeviceString("consent");
        store.DescribeUnsaved();
        store.AddInt("TOTAL_STAR", 5);
        store.SetInt("SELECTED_CAR", 2);
        store.SetDeviceInt("opened", 1);
        if (!store.Save() || !store.Close()) return 0;
        // What was just saved reads back.
        engine::PrefsStore again(file);
        if (again.GetInt("SELECTED_CAR") != 2) std::abort();
        if (again.GetInt("TOTAL_STAR") != engine::SaturatingAdd(before, 5)) std::abort();
    } catch (const engine::StoreError&) {
    }
    return 0;
}
