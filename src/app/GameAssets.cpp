/*
 * Fills the database in an order the loading depends on: the prefab values, then the rule that
 * tells walls from characters, then the framework's own assets, and last the scene, wall, reward
 * and page files. Those last three kinds are added only when their loader returns something, so
 * whoever reads them must expect them to be absent.
 */
#include "app/GameAssets.h"

#include <memory>

#include "app/GameUiBuilder.h"
#include "app/PrefabConfig.h"
#include "app/SceneValues.h"
#include "framework/data/UiPageLayout.h"
#include "framework/feedback/FlyingObjSpawnTweenSettings.h"
#include "framework/level/assets/UiLayoutParser.h"
#include "game/WallSettings.h"
#include "game/WallSettingsLoader.h"

namespace app {

_LMR::AssetLoadReport LoadGameAssets(std::shared_ptr<const _LMR::AssetSource> files, const GameAssetsOptions& options,
                                     _LMR::AssetDatabase& database) {
    const _LMR::AssetSource& source = *files;
    // The object templates' values come first: they tell walls from characters for the loader's
    // check that every part can be won.
    auto& config = database.Add(kPrefabsAsset, std::make_unique<PrefabConfig>(PrefabConfig::Load(source)),
                                PrefabConfig::kFileName);
    const std::string wallPrefab = config.wall.prefab;
    // Holds the wall's prefab name by value because the database keeps this function after the
    // call has ended. A type whose default role is Character becomes a Wall when it uses that
    // prefab; other roles pass through unchanged.
    database.entityRoleOf = [wallPrefab](const _LMR::GridEntityType& type) {
        _LMR::EntityRole role = _LMR::DefaultEntityRole(type);
        return role == _LMR::EntityRole::Character && type.PrefabName() == wallPrefab ? _LMR::EntityRole::Wall : role;
    };
    // Reading on demand is given the shared pointer because the source is still needed after this
    // function returns.
    const _LMR::AssetLoadReport report = options.readLevelsWhenAsked
                                             ? _LMR::AssetLoader::LoadReadingLevelsWhenAsked(files, database)
                                             : _LMR::AssetLoader::LoadAll(source, database);

    auto values = std::make_unique<SceneValues>();
    LoadSceneValues(options.assetsDir + "/scene.json", *values);
    database.Add(kSceneAsset, std::move(values), "scene.json");

    _LMR::AssetMessages messages;
    if (auto walls = WallSettingsLoader::Load(source, WallSettingsLoader::kDefaultName, messages))
        database.Add(WallSettingsLoader::kDefaultName, std::move(walls),
                     std::string(WallSettingsLoader::kFolder) + "/" + WallSettingsLoader::kDefaultName + ".json");
    using Rewards = _LMR::FlyingObjSpawnTweenSettingsLoader;
    for (const char* name : {Rewards::kRegularMatch, Rewards::kSameColorMatch, Rewards::kEndWinMatch})
        if (auto settings = Rewards::Load(source, name, messages))
            database.Add(name, std::move(settings), std::string(Rewards::kFolder) + "/" + name + ".json");
    if (options.withInterface)
        for (const char* page : _LMR::UiPages::kAll)
            if (auto layout = _LMR::UiLayoutParser::Load(source, page, messages)) {
                // The name is copied out before layout is moved. Arguments are evaluated in no
                // fixed order, so reading layout->file inside the call could meet a pointer
                // already emptied.
                std::string file = layout->file;
                database.Add(page, std::move(layout), std::move(file));
            }
    return report;
}

}  // namespace app
