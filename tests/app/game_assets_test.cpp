// The scene's files in one database: every kind the scene reads is there by its name, and a scene
// file that is missing or broken is reported and still leaves the game its built-in values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/GameAssets.h"
#include "app/GameUiBuilder.h"
#include "app/PrefabConfig.h"
#include "app/SceneValues.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "framework/data/UiPageLayout.h"
#include "framework/feedback/FlyingObjSpawnTweenSettings.h"
#include "game/WallSettings.h"
#include "game/WallSettingsLoader.h"

namespace game_assets_test {

namespace fs = std::filesystem;
using Rewards = _LMR::FlyingObjSpawnTweenSettingsLoader;

// Gives each test its own database and log capture, and resets the process-wide engine state
// before and after, so that one test's leftovers do not reach the next. Tests that damage files
// work on the folder made by Copy, never on the shipped assets.
class GameAssetsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetProcessState(); }
    void TearDown() override {
        std::error_code ec;
        // folder stays empty unless Copy ran, so the other tests delete nothing. The error code
        // keeps a failed removal from throwing out of the teardown.
        if (!folder.empty()) fs::remove_all(folder, ec);
        engine::ResetProcessState();
    }
    // A copy of the shipped assets to damage.
    fs::path Copy() {
        folder = fs::path(::testing::TempDir()) / "game-assets-copy";
        // The folder name is fixed, so remains of an interrupted run could still be there and
        // would mix with the new copy.
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const auto& entry : fs::directory_iterator(SP_ASSETS_DIR)) {
            const std::string name = entry.path().filename().string();
            // No test that uses the copy looks at these two folders.
            if (name == "sounds" || name == "sprites") continue;
            fs::copy(entry.path(), folder / name, fs::copy_options::recursive);
        }
        return folder;
    }
    // Level and text must match on the same line; a matching text logged at another level does not
    // count.
    bool Logged(engine::LogLevel level, const std::string& piece) const {
        for (const auto& line : log.Lines())
            if (line.level == level && line.text.find(piece) != std::string::npos) return true;
        return false;
    }

    engine::LogCapture log;
    _LMR::AssetDatabase db;
    fs::path folder;
};

TEST_F(GameAssetsTest, TheShippedFilesGiveEveryKindTheSceneReadsWithoutAMessage) {
    const auto report =
        app::LoadGameAssets(std::make_shared<_LMR::FileAssetSource>(SP_ASSETS_DIR), {SP_ASSETS_DIR, true}, db);
    // The report and the log are checked separately: the load must call itself clean and also have
    // logged no warning or error.
    EXPECT_TRUE(report.Clean());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
    EXPECT_NE(db.FindContainer("main"), nullptr);
    ASSERT_NE(db.Get<app::PrefabConfig>(app::kPrefabsAsset), nullptr);
    ASSERT_NE(db.Get<app::SceneValues>(app::kSceneAsset), nullptr);
    // The built-in values have no palettes, as the last test shows, so a filled list proves that
    // the file was read.
    EXPECT_FALSE(db.Get<app::SceneValues>(app::kSceneAsset)->palettes.empty()) << "read from scene.json";
    EXPECT_NE(db.Get<WallSettings>(WallSettingsLoader::kDefaultName), nullptr);
    for (const char* name : {Rewards::kRegularMatch, Rewards::kSameColorMatch, Rewards::kEndWinMatch})
        EXPECT_NE(db.Get<_LMR::FlyingObjSpawnTweenSettings>(name), nullptr) << name;
    for (const char* page : _LMR::UiPages::kAll) EXPECT_NE(db.Get<_LMR::UiPageLayout>(page), nullptr) << page;
}

// The second setting is false here and true in the other tests. Only the page layouts drop out;
// the scene values are still loaded.
TEST_F(GameAssetsTest, WithoutAnInterfaceThePagesLayoutsAreNotRead) {
    app::LoadGameAssets(std::make_shared<_LMR::FileAssetSource>(SP_ASSETS_DIR), {SP_ASSETS_DIR, false}, db);
    EXPECT_TRUE(db.All<_LMR::UiPageLayout>().empty());
    EXPECT_NE(db.Get<app::SceneValues>(app::kSceneAsset), nullptr);
}

TEST_F(GameAssetsTest, MissingOrBrokenSceneFilesAreReportedAndTheBuiltInValuesStay) {
    const fs::path assets = Copy();
    fs::remove(assets / "scene.json");
    fs::remove(assets / "prefabs.json");
    // This file stays valid JSON with a value out of range, while the next one does not parse at
    // all, so both ways of being broken are covered. Each stream is a temporary that closes at the
    // end of its statement, so the text is on disk before the load.
    std::ofstream(assets / "reward_settings" / "EndWinMatch.json") << R"({ "minFlyingObjAmount": -1 })";
    std::ofstream(assets / "wall_settings" / "WallSettings.json") << "{ not json";
    app::LoadGameAssets(std::make_shared<_LMR::FileAssetSource>(assets), {assets.string(), true}, db);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "scene.json: cannot open the scene values"));
    // A missing prefabs.json is logged as a warning, a missing scene.json as an error.
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "prefabs.json: cannot be read"));
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "reward_settings/EndWinMatch.json: minFlyingObjAmount"));
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "wall_settings/WallSettings.json: bad JSON"));
    // The scene values and the prefab config are still in the database after their files are gone,
    // holding the same values as a default-constructed object.
    const app::SceneValues* values = db.Get<app::SceneValues>(app::kSceneAsset);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->slotCount, app::SceneValues{}.slotCount);
    EXPECT_TRUE(values->palettes.empty()) << "the built-in values";
    const app::PrefabConfig* config = db.Get<app::PrefabConfig>(app::kPrefabsAsset);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->wall.prefab, app::WallPrefabValues{}.prefab);
    // Reward and wall settings behave differently: a broken file leaves no entry under its name,
    // so a reader gets null. The intact RegularMatch beside it still loads, so one bad file does
    // not take the others with it.
    EXPECT_EQ(db.Get<_LMR::FlyingObjSpawnTweenSettings>(Rewards::kEndWinMatch), nullptr);
    EXPECT_NE(db.Get<_LMR::FlyingObjSpawnTweenSettings>(Rewards::kRegularMatch), nullptr);
    EXPECT_EQ(db.Get<WallSettings>(WallSettingsLoader::kDefaultName), nullptr);
    EXPECT_NE(db.FindContainer("main"), nullptr) << "the levels load as before";
}

}  // namespace game_assets_test
