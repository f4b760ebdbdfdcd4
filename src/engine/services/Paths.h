#pragma once
// Where the game keeps what it writes (preferences, reminders, analytics), and its product name.
//
// The data folder is, first match wins:
//   1. the folder set with SetDataFolderOverride (tests),
//   2. $STACK_PARADE_DATA_DIR (made absolute against the working directory),
//   3. $XDG_DATA_HOME/stack-parade when XDG_DATA_HOME is an absolute path,
//   4. ~/.local/share/stack-parade (home from $HOME, else the password database).
// DataFolder() only works the path out; EnsureDataFolder() also creates it.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Paths {
public:
    static constexpr const char* kDataDirVariable = "STACK_PARADE_DATA_DIR";
    static constexpr const char* kFolderName = "stack-parade";
    static constexpr const char* kDefaultProductName = "Stack Parade";

    static std::filesystem::path DataFolder();
    // Creates the data folder (and its parents) if missing. Logs an error and returns false on failure.
    static bool EnsureDataFolder();
    // DataFolder() / fileName, with the folder created first (a failure is logged; the path is still returned).
    static std::filesystem::path DataFile(std::string_view fileName);

    static void SetDataFolderOverride(const std::filesystem::path& folder);
    static void ClearDataFolderOverride();

    // The application's product name as the platform reports it; the game's settings set it at start-up.
    static const std::string& ProductName();
    static void SetProductName(std::string_view name);
};

}  // namespace engine
