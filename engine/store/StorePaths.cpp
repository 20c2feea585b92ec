/*
 * Works out where data and cache files go from environment values, and picks a free name for a
 * damaged file. The functions taking strings hold the rules and read no environment themselves;
 * DataFolder() and CacheFolder() feed them the process's values. Nothing here creates a folder or
 * moves a file.
 */
#include "engine/store/StorePaths.h"

#include "engine/store/StoreError.h"

#include <fmt/format.h>

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>

namespace engine {

namespace {

// Gives an empty view for an unset variable as for an empty one. The view points into the
// environment's own storage, so it must not be kept across a change to that variable.
std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

std::string AccountHome() {
    const passwd* account = ::getpwuid(::getuid());
    // Copied into a string because a later password lookup may overwrite the returned record.
    return account && account->pw_dir ? account->pw_dir : "";
}

bool Taken(const std::filesystem::path& path) {
    // The link itself is looked at, not its target, so a dangling link also counts as taken; a
    // failed lookup counts as free.
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace

std::filesystem::path DataFolderFor(std::string_view xdgDataHome, std::string_view home) {
    std::filesystem::path xdg(xdgDataHome);
    // An empty or relative value fails this test and falls through to the home folder.
    if (xdg.is_absolute()) return xdg / "skylark";
    std::filesystem::path homeFolder(home);
    if (homeFolder.is_absolute()) return homeFolder / ".local" / "share" / "skylark";
    throw StoreError("No folder for the game's data: neither XDG_DATA_HOME nor HOME is set");
}

std::filesystem::path DataFolder() {
    std::string_view home = Environment("HOME");
    // Declared out here because `home` is only a view and must not outlive the text it points to.
    std::string accountHome;
    if (home.empty()) home = accountHome = AccountHome();
    return DataFolderFor(Environment("XDG_DATA_HOME"), home);
}

std::filesystem::path CacheFolderFor(std::string_view xdgCacheHome, std::string_view home) {
    std::filesystem::path xdg(xdgCacheHome);
    if (xdg.is_absolute()) return xdg / "skylark";
    std::filesystem::path homeFolder(home);
    if (homeFolder.is_absolute()) return homeFolder / ".cache" / "skylark";
    // Unlike the data folder, a missing cache folder is no error.
    return {};
}

std::filesystem::path CacheFolder() {
    std::string_view home = Environment("HOME");
    std::string accountHome;
    if (home.empty()) home = accountHome = AccountHome();
    return CacheFolderFor(Environment("XDG_CACHE_HOME"), home);
}

std::filesystem::path DefaultPrefsPath() {
    return DataFolder() / "prefs.db";
}

std::filesystem::path DefaultLeaderboardPath() {
    return DataFolder() / "leaderboard.db";
}

std::filesystem::path MovedAsideName(const std::filesystem::path& file, std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    std::string stamp =
        fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", local.tm_year + 1900, local.tm_mon + 1,
                    local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    std::filesystem::path base = file;
    base += ".corrupt-" + stamp;
    std::filesystem::path candidate = base;
    for (int copy = 2; Taken(candidate); ++copy) {
        // Starts again from the base name, so the third copy ends in "-3" and not "-2-3".
        candidate = base;
        candidate += fmt::format("-{}", copy);
    }
    return candidate;
}

}  // namespace engine
