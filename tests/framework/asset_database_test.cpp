// One database for every kind of asset: Get<T>(name) finds each kind the loader reads and any kind
// a higher layer adds, and a name is looked up in its own kind only.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "framework/level/assets/AssetLoader.h"

namespace asset_database_test {

using namespace _LMR;

template <typename T>
void ExpectFound(const T* got, const T* front) {
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got, front);
    EXPECT_EQ(got->Name().empty(), false);
}

class AssetDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        AssetLoader::LoadFolder(std::string(SP_TEST_DATA_DIR) + "/level_assets", db);
    }
    void TearDown() override { engine::ResetProcessState(); }

    engine::LogCapture log;
    AssetDatabase db;
};

TEST_F(AssetDatabaseTest, GetFindsEveryKindTheLoaderReadsByItsFilesName) {
    // Each kind by the name of one of its files, and the named front that hands out the same.
    ExpectFound(db.Get<GridEntityType>("Red"), db.FindEntityType("Red"));
    ExpectFound(db.Get<GridLevelData>("First"), db.FindLevel("First"));
    ExpectFound(db.Get<GridLevelPartData>("SharedCorner"), db.FindLevelPart("SharedCorner"));
    ExpectFound(db.Get<LevelDataContainer>("main"), db.FindContainer("main"));
    ExpectFound(db.Get<LevelDataRandomizer>("Default"), db.FindRandomizer("Default"));
    ExpectFound(db.Get<ProceduralLevelFlow>("Loop"), db.FindProceduralLevelFlow("Loop"));
    ExpectFound(db.Get<GameSettings>("GameSettings"), db.FindGameSettings());
    ExpectFound(db.Get<NotificationSettings>("NotificationSettings"), db.FindNotificationSettings());
    EXPECT_EQ(db.Get<GridLevelData>("Red"), nullptr) << "a name is looked up in its own kind only";
    EXPECT_EQ(db.Get<GridEntityType>("Purple"), nullptr);
    EXPECT_EQ(db.All<GridEntityType>(), db.EntityTypes());
}

struct SceneLook {
    float brightness = 1.0f;
};
struct OtherLook {};

TEST_F(AssetDatabaseTest, AKindAddedByAHigherLayerIsFoundByTheSameGet) {
    EXPECT_EQ(db.Get<SceneLook>("dusk"), nullptr) << "a kind nobody added has nothing";
    SceneLook& dusk = db.Add("dusk", std::make_unique<SceneLook>(SceneLook{0.4f}), "looks/dusk.json");
    SceneLook& dawn = db.Add("dawn", std::make_unique<SceneLook>(SceneLook{0.7f}), "looks/dawn.json");
    EXPECT_EQ(db.Get<SceneLook>("dusk"), &dusk);
    EXPECT_EQ(db.Get<SceneLook>("dawn"), &dawn);
    EXPECT_EQ(db.Get<SceneLook>("noon"), nullptr);
    EXPECT_EQ(db.Get<OtherLook>("dusk"), nullptr);
    db.GetMutable<SceneLook>("dusk")->brightness = 0.5f;
    EXPECT_FLOAT_EQ(db.Get<SceneLook>("dusk")->brightness, 0.5f);
    const auto all = db.All<SceneLook>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], &dawn) << "in name order";
    // The framework's kinds are added to and found in their own tables.
    db.Add("Purple", std::make_unique<GridEntityType>("Purple"), "entity_types/Purple.json");
    EXPECT_EQ(db.FindEntityType("Purple"), db.Get<GridEntityType>("Purple"));
    EXPECT_NE(db.FindEntityType("Purple"), nullptr);
}

}  // namespace asset_database_test
