#include "engine/core/FileBytes.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include <sys/stat.h>

namespace engine {

std::optional<std::string> ReadFileBytes(const std::string& path, size_t limit, FileProblem& problem, size_t& size) {
    problem = FileProblem::None;
    size = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        problem = errno == ENOENT || errno == ENOTDIR ? FileProblem::NotFound : FileProblem::Unreadable;
        return std::nullopt;
    }
    struct stat info {};
    if (fstat(fileno(file.get()), &info) != 0) {
        problem = FileProblem::Unreadable;
        return std::nullopt;
    }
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
    const size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file.get());
    if (std::ferror(file.get())) {
        problem = FileProblem::Unreadable;
        return std::nullopt;
    }
    bytes.resize(got);  // a file cut short since: what is there now
    return bytes;
}

}  // namespace engine
