// Asset paths: "Assets/..." maps into the data folder and back, and nothing handed in can point
// outside the "Assets" folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/services/Paths.h"
#include "framework/utils/FileManagement.h"

namespace fs = std::filesystem;
using _LMR::FileManagement;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Gives each test a data folder path under its own temporary directory and a log capture. The
// tests compare the strings that the two conversions return and the errors they log, so no asset
// file has to exist.
class FileManagementTest : public ::testing::Test {
protected:
    // The override is set after the reset, so whatever the reset restores cannot undo it.
    void SetUp() override {
        engine::ResetProcessState();
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/sp-files-XXXXXX";
        const char* made = mkdtemp(pattern);
        // Stops the whole run, because a null pointer must not reach the fs::path constructor
        // below.
        if (made == nullptr) std::abort();
        // This is just a name inside the new directory. The folder itself is not made, which
        // NothingIsCreatedOnDisk relies on.
        data = fs::path(made) / "data";
        engine::Paths::SetDataFolderOverride(data);
    }
    void TearDown() override {
        std::error_code ec;
        // Removes the mkdtemp directory, one level above the data folder. The error_code overload
        // reports a failure through ec instead of throwing.
        fs::remove_all(data.parent_path(), ec);
        engine::ResetProcessState();
    }

    // Joining an empty path would leave a trailing separator ("/tmp/x/data/"), while "Assets" must
    // map to the bare folder, so the empty case skips the join.
    std::string InData(const std::string& rest) const { return rest.empty() ? data.string() : (data / rest).string(); }

    fs::path data;
    LogCapture log;
};

struct AbsoluteCase {
    const char* path;
    const char* expected;  // relative to the data folder
};

TEST_F(FileManagementTest, ProjectRelativePathsLandInTheDataFolder) {
    const AbsoluteCase cases[] = {
        {"Assets/Levels/Level1.json", "Levels/Level1.json"},
        {"Assets", ""},
        {"Assets/", ""},
        {"Assets/Sounds/Assets.wav", "Sounds/Assets.wav"},  // only the leading folder goes
        {"Assets/MyAssetsPack/a.png", "MyAssetsPack/a.png"},
        {"Assets\\Levels\\Level2.json", "Levels/Level2.json"},
        {"Assets//Levels/./Level3.json", "Levels/Level3.json"},
        {"Assets/Level..1.json", "Level..1.json"},  // dots inside a name are just a name
    };
    for (const AbsoluteCase& c : cases) {
        std::optional<std::string> result = FileManagement::ToAbsolutePath(c.path);
        ASSERT_TRUE(result.has_value()) << c.path;
        EXPECT_EQ(*result, InData(c.expected)) << c.path;
    }
    // The log is not cleared between cases, so this covers the whole table.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(FileManagementTest, PathsNotUnderAssetsAreRefusedWithTheirNameInTheError) {
    const char* refused[] = {
        "Levels/Level1.json",  // not project-relative
        "",
        "assets/Levels/Level1.json",  // the folder's name is case sensitive
        "AssetsOld/Level1.json",      // starts with the letters, not with the folder
        "/Assets/Level1.json",        // absolute
        "/etc/passwd",
        "\\Assets\\Level1.json",
        "Assets/../prefs.db",  // climbs out of the folder
        "Assets/Levels/../../../etc/passwd",
        "Assets\\..\\secret",
        "Assets/..",
    };
    for (const char* path : refused) {
        // Without this, errors from earlier paths would add up and Lines()[0] would still be the
        // first path's message.
        log.Clear();
        EXPECT_EQ(FileManagement::ToAbsolutePath(path), std::nullopt) << path;
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << path;
        // The error must quote the path as it was handed in, backslashes and ".." included. For
        // the empty path this looks for a pair of quotes.
        EXPECT_NE(log.Lines()[0].text.find(std::string("\"") + path + "\""), std::string::npos) << log.Lines()[0].text;
    }
}

TEST_F(FileManagementTest, TheErrorSaysWhatIsWrong) {
    FileManagement::ToAbsolutePath("Levels/a.json");
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "\"Levels/a.json\" is not a project-relative path: it must start with \"Assets\"."));
    FileManagement::ToAbsolutePath("Assets/../a.json");
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "\"Assets/../a.json\" is not allowed: \"..\" would lead out of the \"Assets\" folder."));
    FileManagement::ToRelativePath("/home/me/a.json");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"/home/me/a.json\" does not contain \"Assets\"."));
}

struct RelativeCase {
    std::string path;
    const char* expected;
};

TEST_F(FileManagementTest, RelativePathsStartAtTheFirstAssetsFolder) {
    const RelativeCase cases[] = {
        {"/home/me/StackParade/Assets/Levels/Level1.json", "Assets/Levels/Level1.json"},
        {"/a/Assets/b/Assets/c.json", "Assets/b/Assets/c.json"},     // the first occurrence
        {"/home/MyAssets/game/Assets/x.json", "Assets/x.json"},      // a folder named Assets, not the letters
        {"Assets/Levels/Level1.json", "Assets/Levels/Level1.json"},  // already relative
        {"../Assets/x.json", "Assets/x.json"},
        {"C:\\Projects\\Game\\Assets\\x.json", "Assets/x.json"},
        {"/proj/Assets/Levels/../Sounds/s.wav", "Assets/Sounds/s.wav"},
        {"/proj/Assets", "Assets"},
    };
    for (const RelativeCase& c : cases) {
        std::optional<std::string> result = FileManagement::ToRelativePath(c.path);
        ASSERT_TRUE(result.has_value()) << c.path;
        EXPECT_EQ(*result, c.expected) << c.path;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(FileManagementTest, RelativePathsWithoutAnAssetsFolderAreRefused) {
    // In the fourth path the ".." cancels the Assets folder before it, leaving /proj/etc/passwd
    // with no Assets in it.
    const char* refused[] = {"/home/me/game/Levels/a.json", "", "/home/MyAssets/a.json", "/proj/Assets/../etc/passwd",
                             "/proj/assets/a.json"};
    for (const char* path : refused) {
        log.Clear();
        EXPECT_EQ(FileManagement::ToRelativePath(path), std::nullopt) << path;
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << path;
        EXPECT_NE(log.Lines()[0].text.find(std::string("\"") + path + "\""), std::string::npos);
    }
}

// The temporary path contains no folder named Assets, so the way back has to recognise the data
// folder itself: "<data>/Levels/Level1.json" becomes "Assets/Levels/Level1.json".
TEST_F(FileManagementTest, PathsInTheDataFolderMapBackToAssets) {
    const char* relative[] = {"Assets/Levels/Level1.json", "Assets", "Assets/a/b/c.txt"};
    for (const char* path : relative) {
        std::optional<std::string> absolute = FileManagement::ToAbsolutePath(path);
        ASSERT_TRUE(absolute.has_value());
        EXPECT_EQ(FileManagement::ToRelativePath(*absolute), std::optional<std::string>(path)) << *absolute;
    }
    // InData joins without normalising, so the ".." reaches ToRelativePath, which has to resolve
    // it: x/../y.json becomes y.json.
    EXPECT_EQ(FileManagement::ToRelativePath(InData("x/../y.json")), std::optional<std::string>("Assets/y.json"));
    // A neighbour whose name merely begins like the data folder is not inside it.
    EXPECT_EQ(FileManagement::ToRelativePath(data.string() + "-old/y.json"), std::nullopt);
}

TEST_F(FileManagementTest, NothingIsCreatedOnDisk) {
    FileManagement::ToAbsolutePath("Assets/Levels/Level1.json");
    // SetUp only named the folder, so its existence here would mean that the conversion had
    // created it.
    EXPECT_FALSE(fs::exists(data));
}

}  // namespace
