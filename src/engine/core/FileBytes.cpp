/*
 * Reads a whole regular file into a string: the descriptor is opened, its type and size are
 * checked before the buffer is allocated, then it is read until the expected bytes are in or the
 * file ends.
 */
#include "engine/core/FileBytes.h"

#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

std::optional<std::string> ReadFileBytes(const std::string& path, size_t limit, FileProblem& problem, size_t& size) {
    problem = FileProblem::None;
    size = 0;
    // The system's calls, not a stdio stream: one status query and no stream buffer per file.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        problem = errno == ENOENT || errno == ENOTDIR ? FileProblem::NotFound : FileProblem::Unreadable;
        return std::nullopt;
    }
    // A scope guard: the deleter closes fd on every return below. It points at fd itself, so fd
    // must be declared before it.
    const std::unique_ptr<const int, void (*)(const int*)> closer(&fd, [](const int* f) { close(*f); });
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        problem = FileProblem::Unreadable;
        return std::nullopt;
    }
    // Opening a directory read-only succeeds, so it is turned away here.
    if (!S_ISREG(info.st_mode)) {
        problem = FileProblem::NotFound;
        return std::nullopt;
    }
    size = static_cast<size_t>(info.st_size);
    if (size > limit) {
        problem = FileProblem::TooLarge;
        return std::nullopt;
    }
    std::string bytes(size, '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        // A signal came before any byte did: got is unchanged and the same read is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = FileProblem::Unreadable;
            return std::nullopt;
        }
        if (n == 0) break;  // a file cut short since: what is there now
        got += static_cast<size_t>(n);
    }
    // Drops the zero bytes past the last one read; size keeps what fstat reported.
    bytes.resize(got);
    return bytes;
}

}  // namespace engine
