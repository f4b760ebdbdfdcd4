#include "app/Headless.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <time.h>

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

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The start is timed from outside: the parent reads the monotonic clock before it starts the
// process and compares it with the time the game prints as its first frame begins.
TEST(HeadlessBenchStartTest, PrintsWhenTheFirstFrameBeginsOnTheMonotonicClock) {
    engine::ResetProcessState();
    app::Options options;
    options.headless = true;
    options.benchStart = true;
    options.maxSeconds = 0.02f;
    options.assetsDir = SP_ASSETS_DIR;
    options.report = (std::filesystem::path(::testing::TempDir()) / "bench_start_report.json").string();
    const long long before = MonotonicNs();
    ::testing::internal::CaptureStderr();
    const int code = app::RunHeadless(options);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    const long long after = MonotonicNs();
    engine::ResetProcessState();
    EXPECT_EQ(code, 0) << errors;
    const std::string prefix = "stack-parade: the first frame begins at ";
    const size_t line = errors.find(prefix);
    ASSERT_NE(line, std::string::npos) << errors;
    EXPECT_EQ(errors.find(prefix, line + 1), std::string::npos) << "printed once: " << errors;
    long long at = 0;
    char unit[4] = {};
    ASSERT_EQ(std::sscanf(errors.c_str() + line + prefix.size(), "%lld %3s on the monotonic clock", &at, unit), 2)
        << errors;
    EXPECT_STREQ(unit, "ns");
    EXPECT_GT(at, before);
    EXPECT_LT(at, after);
}

}  // namespace
