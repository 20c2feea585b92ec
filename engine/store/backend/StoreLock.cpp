/*
 * Holds an exclusive flock on a companion file so that a second store on the same path is refused
 * at once. The constructor opens the file, locks it and only then writes its process id there; a
 * refused constructor reads that id for its error. The open descriptor carries the lock until the
 * destructor closes it.
 */
#include "engine/store/backend/StoreLock.h"

#include "engine/store/StoreError.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <string>

namespace engine {

namespace {

// The process id written by the holder; empty when it cannot be read.
std::string HolderOf(int descriptor) {
    char text[32] = {};
    ssize_t length = ::pread(descriptor, text, sizeof text - 1, 0);
    if (length <= 0) return {};
    std::string holder(text, static_cast<size_t>(length));
    return holder.find_first_not_of("0123456789") == std::string::npos ? holder : std::string();
}

}  // namespace

std::filesystem::path StoreLock::FileFor(const std::filesystem::path& storePath) {
    std::filesystem::path lock = storePath;
    // Appends to the file name, where /= would add a folder level: prefs.db gives prefs.db.lock.
    lock += ".lock";
    return lock;
}

StoreLock::StoreLock(const std::filesystem::path& storePath) {
    std::filesystem::path file = FileFor(storePath);
    // No O_TRUNC here: the lock is not held yet, and emptying the file would wipe the holder's id.
    descriptor_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor_ < 0)
        throw StoreError("Cannot make the lock file " + file.string() + " of store file " +
                         storePath.string() + ": " + std::strerror(errno));
    if (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
        // Kept before pread and close can overwrite errno.
        int error = errno;
        std::string holder = HolderOf(descriptor_);
        ::close(descriptor_);
        descriptor_ = -1;
        if (error != EWOULDBLOCK)
            throw StoreError("Cannot lock store file " + storePath.string() + ": " +
                             std::strerror(error));
        throw StoreError("Store file " + storePath.string() + " is in use by another game" +
                         (holder.empty() ? std::string() : " (process " + holder + ")") +
                         ". One game at a time can use a store: close the other one, or give "
                         "this one a store of its own with --prefs FILE");
    }
    // The note only words another game's refusal; the lock holds without it.
    std::string pid = std::to_string(::getpid());
    // Emptied first, or 812 written over 40977 would read as 81277.
    if (::ftruncate(descriptor_, 0) == 0) {
        [[maybe_unused]] ssize_t written = ::pwrite(descriptor_, pid.data(), pid.size(), 0);
    }
}

StoreLock::~StoreLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace engine
