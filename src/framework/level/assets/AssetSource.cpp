#include "framework/level/assets/AssetSource.h"

#include <algorithm>
#include <memory>
#include <system_error>

#include <dirent.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include "engine/core/FileBytes.h"
#include "framework/level/assets/AssetLimits.h"

namespace _LMR {

namespace fs = std::filesystem;

namespace {
bool IsJsonName(std::string_view name) { return name.size() > 5 && name.substr(name.size() - 5) == ".json"; }
}  // namespace

std::string FileAssetSource::PathOf(std::string_view relativePath) const {
    // As root / relativePath joins them (an absolute path stands alone, and a root that ends in '/'
    // takes no second one), without making a path object of its parts for every file.
    if (!relativePath.empty() && relativePath.front() == '/') return std::string(relativePath);
    std::string path = _rootText;
    if (!path.empty() && path.back() != '/') path += '/';
    path += relativePath;
    return path;
}

bool FileAssetSource::RootExists() const {
    std::error_code ec;
    return fs::is_directory(_root, ec);
}

std::vector<std::string> FileAssetSource::ListJsonFiles(std::string_view folder) const {
    // Read with the system's directory calls: std::filesystem made a path object for every entry,
    // a tenth of a headless start when the levels were listed.
    std::vector<std::string> names;
    const std::string dir = PathOf(folder);
    std::unique_ptr<DIR, int (*)(DIR*)> stream(opendir(dir.c_str()), closedir);
    if (stream == nullptr) return names;
    while (const dirent* entry = readdir(stream.get())) {
        std::string_view name = entry->d_name;
        if (!IsJsonName(name)) continue;
        // A link or an entry of unknown kind is followed, as a regular file must be.
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            regular = stat((dir + "/" + entry->d_name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
        }
        if (regular) names.emplace_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> FileAssetSource::ReadText(std::string_view relativePath, std::string& whyNot) const {
    engine::FileProblem problem = engine::FileProblem::None;
    size_t size = 0;
    std::optional<std::string> text =
        engine::ReadFileBytes(PathOf(relativePath), AssetLimits::kFileBytes, problem, size);
    switch (problem) {
        case engine::FileProblem::None:
            break;
        case engine::FileProblem::NotFound:
            whyNot = "file not found";
            break;
        case engine::FileProblem::TooLarge:
            whyNot =
                fmt::format("the file is {} bytes, more than the limit of {} bytes", size, AssetLimits::kFileBytes);
            break;
        case engine::FileProblem::Unreadable:
            whyNot = "file cannot be opened or read";
            break;
    }
    return text;
}

std::vector<std::string> MemoryAssetSource::ListJsonFiles(std::string_view folder) const {
    std::vector<std::string> names;
    const std::string prefix = std::string(folder) + "/";
    for (const auto& [path, text] : _files) {
        if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) continue;
        std::string name = path.substr(prefix.size());
        if (name.find('/') == std::string::npos && IsJsonName(name)) names.push_back(std::move(name));
    }
    return names;  // already sorted: the map is ordered and the prefix is shared
}

std::optional<std::string> MemoryAssetSource::ReadText(std::string_view relativePath, std::string& whyNot) const {
    auto it = _files.find(relativePath);
    if (it == _files.end()) {
        whyNot = "file not found";
        return std::nullopt;
    }
    if (it->second.size() > AssetLimits::kFileBytes) {
        whyNot = fmt::format("the file is {} bytes, more than the limit of {} bytes", it->second.size(),
                             AssetLimits::kFileBytes);
        return std::nullopt;
    }
    return it->second;
}

}  // namespace _LMR
