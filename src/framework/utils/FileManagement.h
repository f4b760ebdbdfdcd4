#pragma once
// Conversion between project-relative asset paths ("Assets/Levels/Level1.json") and absolute
// paths in the engine's data folder ("<data folder>/Levels/Level1.json").
//
// "Assets" is a folder name: it must be a whole path component ("AssetsOld/x" is not under it),
// and '\' counts as a separator like '/'. A path handed in may not climb out of the data folder:
// ToAbsolutePath refuses a ".." component, ToRelativePath resolves ".." before it looks. Failures
// log an error naming the path and return no path.
#include <optional>
#include <string>
#include <string_view>

namespace _LMR {

class FileManagement {
public:
    static constexpr std::string_view kAssetsFolder = "Assets";

    FileManagement() = delete;

    // "Assets/Levels/a.json" -> "<data folder>/Levels/a.json"; "Assets" alone -> the data folder.
    static std::optional<std::string> ToAbsolutePath(std::string_view path);
    // Cuts everything before the first "Assets" component: "/home/me/game/Assets/a.json" ->
    // "Assets/a.json". A path inside the data folder maps back the way ToAbsolutePath maps out:
    // "<data folder>/Levels/a.json" -> "Assets/Levels/a.json".
    static std::optional<std::string> ToRelativePath(std::string_view path);
};

}  // namespace _LMR
