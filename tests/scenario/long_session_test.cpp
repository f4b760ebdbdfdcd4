// One long session: a hundred levels played one after the other in one process by the autoplay
// bot, as `stack-parade --headless --levels 0..99 --autoplay` does. Every level ends, and what the
// game holds stays flat once the pools have grown to the biggest board.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/CommandLine.h"
#include "app/Headless.h"
#include "engine/core/ProcessState.h"

namespace fs = std::filesystem;
using nlohmann::json;

TEST(LongSession, AHundredLevelsEndAndTheMemoryHeldStaysFlat) {
    engine::ResetProcessState();
    const fs::path report =
        fs::temp_directory_path() / ("stack-parade-long-session-" + std::to_string(getpid()) + ".json");
    app::Options options;
    options.headless = true;
    options.assetsDir = SP_ASSETS_DIR;
    options.autoplay = true;
    options.levelRange = std::pair{0, 99};
    options.report = report.string();
    ::testing::internal::CaptureStdout();
    const int code = app::RunHeadless(options);
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0);
    std::ifstream in(report);
    const json result = json::parse(in, nullptr, false);
    fs::remove(report);
    ASSERT_TRUE(result.is_object() && result["levels"].is_array());
    const json& levels = result["levels"];
    ASSERT_EQ(levels.size(), 100u);
    EXPECT_EQ(result["unfinished"], json(0)) << "every level is won or lost";
    for (const json& level : levels) EXPECT_NE(level["result"], json("unfinished")) << level.dump();

    // The pools grow until the biggest board so far has been played (endless levels are new boards,
    // most of them no bigger than one played before), so the count is taken from the level after
    // the last one that raised the scene's objects, and never before the fiftieth. From there the
    // heap in live use (under the sanitizers, without the freed memory they hold back) and the
    // objects of the scene stay where they are.
    size_t settled = 0;
    int most = -1;
    for (size_t i = 0; i < levels.size(); ++i)
        if (const int objects = levels[i]["sceneObjects"].get<int>(); objects > most) {
            most = objects;
            settled = i + 1;
        }
    settled = std::max<size_t>(settled, 49);
    ASSERT_LT(settled + 10, levels.size()) << "the pools must stop growing well before the last level";
    const json& from = levels[settled];
    const json& last = levels[99];
    EXPECT_LE(last["heapKB"].get<double>(), from["heapKB"].get<double>() * 1.05)
        << "heap " << from["heapKB"] << " KB at level " << settled + 1 << ", " << last["heapKB"] << " KB at level 100";
    EXPECT_EQ(last["sceneObjects"], from["sceneObjects"]) << "from level " << settled + 1;
    EXPECT_GT(last["residentKB"].get<int>(), 0);
    engine::ResetProcessState();
}
