/*
 * Checks how command lines become options, and which ones are refused. Each test builds its
 * arguments through Parse, which supplies the program name and a fixed assets folder, then reads
 * the returned options or the error. Accepted lines are checked option by option, while refused
 * ones run through a table that shares one set of checks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/CommandLine.h"

using app::ParseCommandLine;

namespace {
app::ParseResult Parse(std::vector<const char*> args) {
    // ParseCommandLine gets an argv-style array, so the program name has to fill slot 0. args is a
    // copy, so the caller's list keeps its own first entry.
    args.insert(args.begin(), "stack-parade");
    return ParseCommandLine(static_cast<int>(args.size()), args.data(), "/assets");
}
}  // namespace

TEST(CommandLineTest, HeadlessRunWithLevelTapsAndReport) {
    // Also covers a negative coordinate, two spaces between taps, and a lone dash as the value of
    // --report.
    auto r =
        Parse({"--headless", "--level", "3", "--taps", "1,0 2,-1  0,4", "--report", "-", "--seed", "7", "--strict"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_TRUE(r.options.strict);
    EXPECT_FALSE(r.options.benchStart);
    r = Parse({"--headless", "--bench-start"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.options.benchStart);
    // The bench-start parse replaced r, so the first line is parsed again before its values are
    // checked.
    r = Parse({"--headless", "--level", "3", "--taps", "1,0 2,-1  0,4", "--report", "-", "--seed", "7", "--strict"});
    EXPECT_EQ(r.options.level, 3);
    ASSERT_EQ(r.options.taps.size(), 3u);
    EXPECT_EQ(r.options.taps[1], engine::Int2(2, -1));
    EXPECT_EQ(r.options.report, "-");
    EXPECT_EQ(r.options.seed, 7u);
    // No argument names a folder, so this is the one Parse handed over.
    EXPECT_EQ(r.options.assetsDir, "/assets");
}

TEST(CommandLineTest, ALevelRangeForTheSolverOrTheBot) {
    auto r = Parse({"--headless", "--levels", "2..14", "--solve"});
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_TRUE(r.options.levelRange);
    EXPECT_EQ(*r.options.levelRange, std::pair(2, 14));
    EXPECT_TRUE(r.options.solve);
    // Both ends belong to the range, so equal ends are a valid range of one level.
    r = Parse({"--headless", "--levels", "5..5", "--autoplay"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(*r.options.levelRange, std::pair(5, 5));
}

TEST(CommandLineTest, BadArgumentsGiveOneLineAndExitCode2) {
    struct Case {
        std::vector<const char*> args;
        // Text the error must contain: usually the flag at fault, but for a malformed tap the
        // quoted tap itself.
        const char* mentions;
    };
    std::vector<Case> cases = {
        {{"--level", "-1"}, "--level"},
        {{"--level", "two"}, "--level"},
        {{"--taps", "1;2"}, "'1;2'"},
        {{"--taps", "1,x"}, "'1,x'"},
        {{"--size", "100"}, "--size"},
        {{"--size", "10x10"}, "--size"},
        {{"--max-seconds", "0"}, "--max-seconds"},
        {{"--max-seconds", "1e10"}, "--max-seconds"},
        {{"--max-seconds", "inf"}, "--max-seconds"},
        {{"--level", "1", "--level-file", "a.json"}, "--level"},
        {{"--taps", "0,0", "--autoplay"}, "--autoplay"},
        {{"--headless", "--screenshot", "a.png"}, "--headless"},
        {{"--solve", "--autoplay"}, "--solve"},
        {{"--headless", "--levels", "3..1", "--solve"}, "--levels"},
        {{"--headless", "--levels", "3", "--solve"}, "--levels"},
        {{"--headless", "--levels", "a..b", "--solve"}, "--levels"},
        {{"--headless", "--levels", "0..2"}, "--levels"},
        {{"--levels", "0..2", "--autoplay"}, "--levels"},
        {{"--headless", "--levels", "0..2", "--level", "1", "--solve"}, "--level"},
        {{"--bench-start"}, "--bench-start"},
        {{"--headless", "--levels", "0..2", "--solve", "--bench-start"}, "--bench-start"},
        {{"--no-such-flag"}, "--no-such-flag"},
    };
    for (const auto& c : cases) {
        auto r = Parse(c.args);
        EXPECT_FALSE(r.ok) << c.args[0];
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
        // The message has to stay on one line, so even a trailing line break fails here.
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

// Without --headless a screenshot is accepted; the table above has the same flag refused together
// with it.
TEST(CommandLineTest, WindowOptions) {
    auto r = Parse({"--size", "720x1280", "--screenshot", "shot.png", "--frames", "30"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.options.size, engine::Int2(720, 1280));
    EXPECT_EQ(r.options.frames, 30);
    EXPECT_FALSE(r.options.headless);
}
