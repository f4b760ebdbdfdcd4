#pragma once
// Loads the game's data assets once at start-up into an AssetDatabase.
//
// Layout under the asset root (every asset is one JSON file; its name is the file's stem):
//   entity_types/           GridEntityType   (type string, code, prefab, template kind, colour)
//   randomizers/            LevelDataRandomizer
//   game_settings/          GameSettings
//   notification_settings/  NotificationSettings
//   parts/                  GridLevelPartData kept in a file of its own (levels may also write parts inline)
//   levels/                 GridLevelData
//   containers/             LevelDataContainer ("main", "procedural")
//   procedural_flows/       ProceduralLevelFlow
// assets/README.md describes every field.
//
// Every problem is logged with the file, the field (or row and column) and the reason. A file with
// an error is not loaded and the others are; warnings never stop a file. Nothing is thrown out of
// this interface, whatever the data.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/level/assets/AssetDatabase.h"
#include "framework/level/assets/AssetSource.h"

namespace _LMR {

struct AssetLoadReport {
    int errors = 0;
    int warnings = 0;
    int loaded = 0;
    // Relative paths of the files that were not loaded because of their errors.
    std::vector<std::string> skippedFiles;

    bool Clean() const { return errors == 0 && warnings == 0; }
};

class AssetLoader {
public:
    // Loads every asset of the source into database, which should be empty: a name already present
    // is reported and the new file skipped.
    static AssetLoadReport LoadAll(const AssetSource& source, AssetDatabase& database) noexcept;
    static AssetLoadReport LoadFolder(const std::filesystem::path& root, AssetDatabase& database) noexcept;
    // As LoadAll, but the levels are only listed, each under its file's name: a level is read from
    // its file the first time it is asked for (LevelData::Read: the database's Get, a container's
    // GetLevelData, the level loader), its problems logged then, with the file, the field and the
    // reason; a level with errors stays listed and reads as unplayable. The containers' lists name
    // the level files there are, so their order and count are the folder's whatever the files
    // hold. For a run that plays one level or a few (headless); the database keeps the source.
    static AssetLoadReport LoadReadingLevelsWhenAsked(std::shared_ptr<const AssetSource> source,
                                                      AssetDatabase& database) noexcept;

    // Folder names under the asset root.
    static constexpr const char* kEntityTypes = "entity_types";
    static constexpr const char* kRandomizers = "randomizers";
    static constexpr const char* kGameSettings = "game_settings";
    static constexpr const char* kNotificationSettings = "notification_settings";
    static constexpr const char* kParts = "parts";
    static constexpr const char* kLevels = "levels";
    static constexpr const char* kContainers = "containers";
    static constexpr const char* kProceduralFlows = "procedural_flows";
};

}  // namespace _LMR
