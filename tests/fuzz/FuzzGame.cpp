/*
 * Gives a fuzz process one temporary folder with a copy of the content, and builds headless games
 * over it. The folder is made by the first call that needs it, so the functions may be called in
 * any order. Games made here share one content copy and one preferences path.
 */
#include "tests/fuzz/FuzzGame.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace fuzzing {

namespace {

std::filesystem::path MakeWorkFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "skylark-fuzz-XXXXXX").string();
    // Fills in the X's inside the string itself, so the pattern must be writable and afterwards
    // names the new folder.
    if (!::mkdtemp(pattern.data())) std::abort();
    std::filesystem::path folder(pattern);
    std::filesystem::copy(SKYLARK_CONTENT_DIR, folder / "content",
                          std::filesystem::copy_options::recursive);
    return folder;
}

struct Removed {
    std::filesystem::path folder;
    ~Removed() {
        // With an error code a failed removal does not throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

}  // namespace

const std::filesystem::path& WorkFolder() {
    static const Removed work{MakeWorkFolder()};
    return work.folder;
}

std::filesystem::path WriteWorkFile(const std::string& relative, const uint8_t* data, size_t size) {
    std::filesystem::path path = WorkFolder() / relative;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

std::unique_ptr<app::Runtime> MakeGame() {
    app::RuntimeOptions options;
    options.headless = true;
    options.terminalLog = false;
    options.contentDir = (WorkFolder() / "content").string();
    options.prefsFile = (WorkFolder() / "game-prefs.db").string();
    return std::make_unique<app::Runtime>(options);
}

}  // namespace fuzzing
