/*
 * Checks how a scene file is read into app::SceneValues: the shipped file loads without errors or
 * warnings, bad fields log an error and keep their built-in value, and unknown fields only warn.
 * Each test opens a LogCapture before loading, then compares the result, the values and the
 * messages. Faulty input goes through temporary files made by Write, whose path the field messages
 * must repeat.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/SceneValues.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {
std::string Write(const char* name, const std::string& text) {
    std::string path = ::testing::TempDir() + name;
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before anyone reads it.
    std::ofstream(path) << text;
    return path;
}
}  // namespace

TEST(SceneValuesTest, ShippedValuesLoadCleanlyWithADelayAboveZero) {
    LogCapture capture;
    app::SceneValues v;
    EXPECT_TRUE(app::LoadSceneValues(std::string(SP_ASSETS_DIR) + "/scene.json", v));
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
    EXPECT_EQ(v.gridCellSize, 1);
    EXPECT_EQ(v.slotCount, 7);
    EXPECT_GT(v.delayBetweenCharacterUnstack, 0.0f);
    EXPECT_FALSE(v.palettes.empty());
}

TEST(SceneValuesTest, BadFieldsAreNamedAndKeepTheirBuiltInValue) {
    LogCapture capture;
    app::SceneValues v;
    std::string path = Write("scene_bad.json", R"({
        "slotRow": { "count": 99, "spacing": "wide" },
        "palettes": { "list": [ { "skyTop": "blue", "skyHorizon": "#FFFFFF", "ground": "#000000", "shadow": "#00000080" } ] },
        "sounds": { "music": "../../etc/passwd" },
        "hints": { "price": -5 }
    })");
    EXPECT_FALSE(app::LoadSceneValues(path, v));
    EXPECT_EQ(v.slotCount, 7);
    EXPECT_FLOAT_EQ(v.slotSpacing, 0.95f);
    EXPECT_EQ(v.musicSound, "music.json");
    // One unreadable colour drops the whole palette entry, although its other three colours are
    // valid.
    EXPECT_TRUE(v.palettes.empty());
    EXPECT_EQ(v.hintPrice, 150);
    EXPECT_EQ(capture.Count(LogLevel::Error), 5);
    for (const char* field :
         {"slotRow.count", "slotRow.spacing", "palettes.list[0].skyTop", "sounds.music", "hints.price"}) {
        bool named = false;
        for (const auto& line : capture.Lines()) named |= line.text.find(path + ": " + field) != std::string::npos;
        EXPECT_TRUE(named) << field;
    }
}

TEST(SceneValuesTest, MissingOrBrokenFileFallsBackToBuiltInValues) {
    LogCapture capture;
    app::SceneValues v;
    EXPECT_FALSE(app::LoadSceneValues("/no/such/scene.json", v));
    // The text stops after a colon, so it fails in parsing, where the path above fails in opening;
    // each adds one error.
    EXPECT_FALSE(app::LoadSceneValues(Write("scene_broken.json", "{ \"board\": "), v));
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    EXPECT_EQ(v.frameRate, 60);
}

TEST(SceneValuesTest, MisspeltFieldsAreWarnedAboutAndTheRestStillReads) {
    LogCapture capture;
    app::SceneValues v;
    std::string path = Write("scene_misspelt.json", R"({
        "slotRow": { "count": 8, "spacnig": 2.0 },
        "camra": { "pitch": 60 },
        "palettes": { "list": [ { "skyTop": "#FFFFFF", "skyHorizon": "#FFFFFF", "ground": "#000000", "shadow": "#000000", "sun": 1 } ] }
    })");
    EXPECT_TRUE(app::LoadSceneValues(path, v));
    EXPECT_EQ(v.slotCount, 8);
    EXPECT_FLOAT_EQ(v.slotSpacing, 0.95f);
    EXPECT_EQ(v.palettes.size(), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    // An unknown section counts once: "camra" is reported, but not the pitch inside it.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 3);
    for (const char* field : {"slotRow.spacnig", "camra", "palettes.list[0].sun"}) {
        bool named = false;
        for (const auto& line : capture.Lines())
            named |= line.text.find(path + ": " + field + ": unknown field") != std::string::npos;
        EXPECT_TRUE(named) << field;
    }
}
