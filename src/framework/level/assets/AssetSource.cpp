#include "framework/level/assets/AssetSource.h"

#include <algorithm>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/FileBytes.h"
#include "framework/level/assets/AssetLimits.h"

namespace _LMR {

namespace fs = std::filesystem;

namespace {
bool IsJsonName(std::string_view name) { return name.size() > 5 && name.substr(name.size() - 5) == ".json"; }
}  // namespace

bool FileAssetSource::RootExists() const {
    std::error_code ec;
    return fs::is_directory(_root, ec);
}

std::vector<std::string> FileAssetSource::ListJsonFiles(std::string_view folder) const {
    std::vector<std::string> names;
    std::error_code ec;
    const fs::path dir = _root / fs::path(folder);
    if (!fs::is_directory(dir, ec)) return names;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc)) continue;
        std::string name = it->path().filename().string();
        if (IsJsonName(name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> FileAssetSource::ReadText(std::string_view relativePath, std::string& whyNot) const {
    const fs::path file = _root / fs::path(relativePath);
    engine::FileProblem problem = engine::FileProblem::None;
    size_t size = 0;
    std::optional<std::string> text = engine::ReadFileBytes(file.string(), AssetLimits::kFileBytes, problem, size);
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
