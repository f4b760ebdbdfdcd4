/*
 * Works out where the game's files go and holds the product name. DataFolder goes through its
 * sources afresh on each call, so a changed override or environment variable takes effect at the
 * next call, while paths already handed out stay as they were. EnsureDataFolder and DataFile build
 * on it and touch the disk. The override and the name live in one process-wide state that a reset
 * hook restores.
 */
#include "engine/services/Paths.h"

#include <cstdlib>
#include <optional>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <pwd.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct PathsState {
    // Optional, so that having no override differs from an override with an empty path.
    std::optional<fs::path> overrideFolder;
    std::string productName = Paths::kDefaultProductName;
};

// A function-local static is built on first use, so code running during static initialisation can
// already call this.
PathsState& State() {
    static PathsState state;
    return state;
}

ResetHook resetPaths([] { State() = PathsState{}; });

// A variable that is set but empty counts as unset.
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

fs::path HomeFolder() {
    if (const char* home = NonEmptyEnv("HOME")) return home;
    // No $HOME (some service environments): ask the password database.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no size, hence the fallback. The strings in entry
    // point into this buffer, so it must live until pw_dir has been copied into the returned path.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry; found is then null.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && *found->pw_dir != '\0')
        return found->pw_dir;
    return fs::current_path();
}

}  // namespace

fs::path Paths::DataFolder() {
    const PathsState& s = State();
    if (s.overrideFolder) return *s.overrideFolder;
    if (const char* dir = NonEmptyEnv(kDataDirVariable)) {
        std::error_code ec;
        fs::path absolute = fs::absolute(dir, ec);
        // If the path can't be made absolute, the variable's value is used as given.
        return ec ? fs::path(dir) : absolute;
    }
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute())
        return fs::path(xdg) / kFolderName;
    return HomeFolder() / ".local" / "share" / kFolderName;
}

bool Paths::EnsureDataFolder() {
    fs::path folder = DataFolder();
    std::error_code ec;
    // An existing folder, or a link to one, is enough and nothing is created.
    if (fs::is_directory(folder, ec)) return true;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        Log::Error(fmt::format("Could not create the data folder \"{}\": {}", folder.string(),
                               ec ? ec.message() : std::string("a file is in the way")));
        return false;
    }
    return true;
}

fs::path Paths::DataFile(std::string_view fileName) {
    EnsureDataFolder();
    // fileName should be relative: joining an absolute path with / discards the folder.
    return DataFolder() / fs::path(fileName);
}

void Paths::SetDataFolderOverride(const fs::path& folder) { State().overrideFolder = folder; }
void Paths::ClearDataFolderOverride() { State().overrideFolder.reset(); }

// The reference is to the shared string, so a later SetProductName changes what its holder sees.
const std::string& Paths::ProductName() { return State().productName; }
void Paths::SetProductName(std::string_view name) { State().productName = std::string(name); }

}  // namespace engine
