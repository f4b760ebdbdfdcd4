#pragma once
// A whole file read in one go: one open, one size query and one read, where a stream copies it a
// character or a buffer at a time. Game start reads every asset this way.
#include <cstddef>
#include <optional>
#include <string>

namespace engine {

enum class FileProblem { None, NotFound, TooLarge, Unreadable };

// The file's bytes, or nullopt with the reason in `problem`: not a regular file (NotFound), more
// than `limit` bytes (TooLarge, with its size in `size`), or it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::string& path, size_t limit, FileProblem& problem, size_t& size);

}  // namespace engine
