// One long session: a hundred levels played one after the other in one process by the autoplay
// bot, as `stack-parade --headless --levels 0..99 --autoplay` does. Every level ends, and what the
// game holds stays flat once the first fifty levels have filled the pools.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/CommandLine.h"
#include "app/Headless.h"
#include "engine/core/ProcessState.h"

namespace fs = std::filesystem;
using nlohmann::json;

TEST(LongSession, AHundredLevelsEndAndTheMemoryHeldStaysFlat) {
    engine::ResetProcessState();
    const fs::path report = fs::temp_directory_path() / ("stack-parade-long-session-" + std::to_string(getpid()) + ".json");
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

    // The heap in live use (under the sanitizers, without the freed memory they hold back) and the
    // objects of the scene, at the fiftieth level and at the last.
    const json& fiftieth = levels[49];
    const json& last = levels[99];
    EXPECT_LE(last["heapKB"].get<double>(), fiftieth["heapKB"].get<double>() * 1.05)
        << "heap " << fiftieth["heapKB"] << " KB at level 50, " << last["heapKB"] << " KB at level 100";
    EXPECT_EQ(last["sceneObjects"], fiftieth["sceneObjects"]);
    EXPECT_GT(last["residentKB"].get<int>(), 0);
    engine::ResetProcessState();
}
