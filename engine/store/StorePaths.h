#pragma once
// Where the game keeps its files: $XDG_DATA_HOME/skylark, or ~/.local/share/skylark when that
// is unset (or not an absolute path, which the XDG rules say to ignore).

#include <ctime>
#include <filesystem>
#include <string_view>

namespace engine {

// The folder for `xdgDataHome` and `home` as the environment gives them (empty when unset).
// Throws StoreError when neither gives an absolute folder.
std::filesystem::path DataFolderFor(std::string_view xdgDataHome, std::string_view home);
// The folder for this process's environment (the account's home from the password database
// when HOME is unset).
std::filesystem::path DataFolder();
// Where the game keeps what it can make again (compiled shader programs): $XDG_CACHE_HOME/skylark,
// or ~/.cache/skylark; empty when neither gives an absolute folder, and then nothing is kept.
std::filesystem::path CacheFolderFor(std::string_view xdgCacheHome, std::string_view home);
std::filesystem::path CacheFolder();
std::filesystem::path DefaultPrefsPath();        // DataFolder() / "prefs.db"
std::filesystem::path DefaultLeaderboardPath();  // DataFolder() / "leaderboard.db"

// The name a damaged store file is moved to: "<name>.corrupt-YYYYMMDD-HHMMSS" in local time,
// in the same folder, with "-2", "-3", ... added when that name is already taken.
std::filesystem::path MovedAsideName(const std::filesystem::path& file, std::time_t when);

}  // namespace engine
