#pragma once
// One game per store: an exclusive lock on a small file beside the store ("prefs.db.lock"),
// held for as long as the store is open. The system lets go of it when the process ends,
// however it ends (a kill included), so a lock is never left behind. The file holds the
// holder's process id, which the refusal names.

#include <filesystem>

namespace engine {

class StoreLock {
public:
    // Takes the lock of the store at `storePath` without waiting. Throws StoreError, naming
    // the store and the process that holds it, when another open store (in this process or
    // another) has it; and when the lock file cannot be made.
    explicit StoreLock(const std::filesystem::path& storePath);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    static std::filesystem::path FileFor(const std::filesystem::path& storePath);

private:
    int descriptor_ = -1;
};

}  // namespace engine
