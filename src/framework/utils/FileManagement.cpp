/*
 * Translates asset paths by splitting them into whole components instead of comparing raw text.
 * Both conversions first turn backslashes into forward slashes. ToAbsolutePath then validates the
 * components and appends what follows the first one to the data folder; ToRelativePath normalises
 * the path, checks an absolute one against the data folder, and otherwise searches for the assets
 * component.
 */
#include "framework/utils/FileManagement.h"

#include <filesystem>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/services/Paths.h"

namespace _LMR {

namespace fs = std::filesystem;

namespace {

// Done by hand because std::filesystem treats a backslash as a separator only on Windows.
std::string WithForwardSlashes(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

// The non-empty components of a '/'-separated path, "." left out.
std::vector<std::string_view> Components(std::string_view path) {
    // The parts are views into the caller's text, so that string must outlive them. Both callers
    // keep it in a named local for this reason.
    std::vector<std::string_view> out;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (!part.empty() && part != ".") out.push_back(part);
        // After the last part this gives size + 1, which ends the loop. "Assets//a/" yields
        // "Assets" and "a".
        start = end + 1;
    }
    return out;
}

// Starting at part 1 drops the leading assets component; a start at or past the end gives an empty
// string.
std::string Join(const std::vector<std::string_view>& parts, size_t from) {
    std::string out;
    for (size_t i = from; i < parts.size(); ++i) {
        if (!out.empty()) out += '/';
        out += parts[i];
    }
    return out;
}

// rest when path lies inside folder (both lexically normal and absolute), else nullopt.
std::optional<std::string> InsideFolder(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty()) continue;  // the trailing "" of "/a/b/"
        if (p == path.end() || *p != *f) return std::nullopt;
    }
    std::string rest;
    for (; p != path.end(); ++p) {
        if (p->empty()) continue;
        if (!rest.empty()) rest += '/';
        rest += p->string();
    }
    return rest;
}

}  // namespace

std::optional<std::string> FileManagement::ToAbsolutePath(std::string_view path) {
    const std::string slashed = WithForwardSlashes(path);
    // Catches only a leading slash. A drive path such as "C:/x" goes on to the next check and
    // fails there, because its first component is "C:".
    if (!slashed.empty() && slashed.front() == '/') {
        engine::Log::Error(
            fmt::format("\"{}\" is not a project-relative path: it is absolute, and it must start with \"{}\".", path,
                        kAssetsFolder));
        return std::nullopt;
    }
    std::vector<std::string_view> parts = Components(slashed);
    if (parts.empty() || parts.front() != kAssetsFolder) {
        engine::Log::Error(
            fmt::format("\"{}\" is not a project-relative path: it must start with \"{}\".", path, kAssetsFolder));
        return std::nullopt;
    }
    // The prefix check alone would accept "Assets/../x", so every component is examined.
    for (std::string_view part : parts)
        if (part == "..") {
            engine::Log::Error(
                fmt::format("\"{}\" is not allowed: \"..\" would lead out of the \"{}\" folder.", path, kAssetsFolder));
            return std::nullopt;
        }
    fs::path absolute = engine::Paths::DataFolder();
    // For "Assets" alone nothing is appended, which avoids a trailing slash on the folder.
    if (parts.size() > 1) absolute /= Join(parts, 1);
    return absolute.generic_string();
}

std::optional<std::string> FileManagement::ToRelativePath(std::string_view path) {
    const fs::path normal = fs::path(WithForwardSlashes(path)).lexically_normal();
    if (normal.is_absolute()) {
        const fs::path folder = engine::Paths::DataFolder().lexically_normal();
        if (std::optional<std::string> rest = InsideFolder(normal, folder))
            return rest->empty() ? std::string(kAssetsFolder) : fmt::format("{}/{}", kAssetsFolder, *rest);
    }
    const std::string generic = normal.generic_string();
    std::vector<std::string_view> parts = Components(generic);
    // The first match wins: "/x/Assets/y/Assets/z" gives "Assets/y/Assets/z".
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i] == kAssetsFolder) return Join(parts, i);
    engine::Log::Error(fmt::format("\"{}\" does not contain \"{}\".", path, kAssetsFolder));
    return std::nullopt;
}

}  // namespace _LMR
