#include "app/Headless.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/CommandLine.h"
#include "engine/core/ProcessState.h"

namespace {

class HeadlessLevelFileTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetProcessState(); }
    void TearDown() override { engine::ResetProcessState(); }

    // Runs `--headless --level-file` on a file with these contents; returns the exit code.
    int Run(const std::string& fileName, const std::string& contents) {
        file = std::filesystem::path(::testing::TempDir()) / fileName;
        std::ofstream(file) << contents;
        app::Options options;
        options.headless = true;
        options.autoplay = true;
        options.assetsDir = SP_ASSETS_DIR;
        options.levelFile = file.string();
        options.report = (std::filesystem::path(::testing::TempDir()) / "level_file_report.json").string();
        std::filesystem::remove(options.report);
        report = options.report;
        ::testing::internal::CaptureStderr();
        const int code = app::RunHeadless(options);
        errors = ::testing::internal::GetCapturedStderr();
        return code;
    }

    std::filesystem::path file;
    std::filesystem::path report;
    std::string errors;
};

// A level without parts loads as an asset but has nothing to play: the run is refused at once
// instead of waiting out its whole game time and calling itself unfinished.
TEST_F(HeadlessLevelFileTest, ALevelWithoutPartsIsRefusedWithCodeTwo) {
    EXPECT_EQ(Run("EmptyLevel.json", R"({ "seed": 3, "parts": [] })"), 2);
    EXPECT_NE(errors.find("stack-parade: --level-file: '" + file.string() + "' has no level parts to play"),
              std::string::npos)
        << errors;
    EXPECT_FALSE(std::filesystem::exists(report));
}

}  // namespace
