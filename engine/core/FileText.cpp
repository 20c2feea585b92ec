#include "engine/core/FileText.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// Closes the file however reading ends.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

}  // namespace

std::string DescribeSize(uint64_t bytes) {
    if (bytes >= (uint64_t{1} << 20) && bytes % (uint64_t{1} << 20) == 0)
        return fmt::format("{} MB ({} bytes)", bytes >> 20, bytes);
    return fmt::format("{} bytes", bytes);
}

std::string DescribePathError(const std::error_code& error) {
    if (error == std::errc::filename_too_long) return "the path or one of its names is too long";
    if (error == std::errc::too_many_symbolic_link_levels)
        return "its links lead round in a loop (or too many links deep)";
    if (error == std::errc::no_such_file_or_directory) return "there is no such file";
    if (error == std::errc::permission_denied) return "permission denied";
    if (error == std::errc::not_a_directory) return "a folder on its path is a file";
    return error.message();
}

std::string ReadFileText(const std::filesystem::path& path, uint64_t maxBytes,
                         const std::string& kind) {
    // Opened without waiting, so that a pipe with no writer cannot hold the start; what was
    // opened is then checked, not what the name pointed at a moment before.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0)
        throw FileTextError("cannot be read: " +
                            DescribePathError(std::error_code(errno, std::generic_category())));
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        throw FileTextError(std::string("cannot be read: ") + std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        throw FileTextError("is not a regular file (it is " + KindOf(info.st_mode) + ")");
    std::string limit = fmt::format("the {} {} may have", DescribeSize(maxBytes), kind);
    if (static_cast<uint64_t>(info.st_size) > maxBytes)
        throw FileTextError(fmt::format("is {} bytes, more than {}", info.st_size, limit));
    std::string text;
    text.reserve(static_cast<size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw FileTextError(std::string("cannot be read: ") + std::strerror(errno));
        if (got == 0) break;
        // A file that grows while it is read stops at the limit all the same.
        if (text.size() + static_cast<size_t>(got) > maxBytes)
            throw FileTextError("grew past " + limit + " while it was read");
        text.append(buffer, static_cast<size_t>(got));
    }
    return text;
}

}  // namespace engine
