#pragma once
// Everything the game scene reads from assets/, loaded once into one database and read back by
// kind and name with AssetDatabase::Get<T>:
//
//   the framework's kinds        levels, parts, containers, entity types, settings (AssetLoader)
//   PrefabConfig   "prefabs"     prefabs.json: the object templates' values
//   SceneValues    "scene"       scene.json: the scene's designer values
//   WallSettings   "WallSettings"  wall_settings/WallSettings.json (absent when it has an error)
//   FlyingObjSpawnTweenSettings  reward_settings/: "RegularMatch", "SameColorMatch", "EndWinMatch"
//   UiPageLayout   UiPages::kAll ui/<page>.json, with the interface only
//
// Every problem is logged with the file, the field and the reason. The scene's own files fall back
// to the built-in values: a missing or broken prefabs.json or scene.json still gives its kind (the
// defaults), a broken reward, wall or layout file is left out and its user keeps its own values.
#include <memory>
#include <string>

#include "framework/level/assets/AssetDatabase.h"
#include "framework/level/assets/AssetLoader.h"
#include "framework/level/assets/AssetSource.h"

namespace app {

inline constexpr const char* kPrefabsAsset = "prefabs";
inline constexpr const char* kSceneAsset = "scene";

struct GameAssetsOptions {
    // The folder scene.json is read from (its messages name the whole path).
    std::string assetsDir;
    bool withInterface = true;  // the pages' layouts are read only for an interface
    // The levels are only listed, each read when it is first asked for (a run that plays one or a
    // few: AssetLoader::LoadReadingLevelsWhenAsked); else every level is read and checked here.
    bool readLevelsWhenAsked = false;
};

// Fills `database`, which should be empty, reading every level, or with options.readLevelsWhenAsked
// only listing them: the database then keeps the source to read them from. The report is the
// framework loader's.
_LMR::AssetLoadReport LoadGameAssets(std::shared_ptr<const _LMR::AssetSource> source, const GameAssetsOptions& options,
                                     _LMR::AssetDatabase& database);

}  // namespace app
