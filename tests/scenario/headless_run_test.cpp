// The headless command as level designers and QA run it: app::RunHeadless with the options the
// command line would give, writing its JSON report into a folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/CommandLine.h"
#include "app/Headless.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "framework/data/LevelData.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/level/assets/AssetDatabase.h"
#include "scenario/support/ScenarioWorld.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Returns an empty string when the file is missing or malformed, or the level has no string entry.
// The parser is told not to throw and to accept comments, so a bad file yields a discarded value
// that fails is_object(). Callers must check for empty before playing the taps.
std::string ShippedTapsOf(const std::string& level) {
    std::ifstream in(scenario::DataFile("solutions.json"));
    const json file = json::parse(in, nullptr, false, true);
    return file.is_object() && file.contains(level) && file[level].is_string() ? file[level].get<std::string>() : "";
}

// A newline at the end of the text adds no empty last line, and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// rfind with start position 0 can only match at the beginning, so a line with the prefix further
// in does not count.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : Lines(text))
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

// SetUp fills in the options common to all tests, a test adds its level and mode, Run() executes
// the command and Report() reads back what it wrote. The options last for the whole test, so a
// second Run() sees whatever the first one set unless it is overwritten. Run() does not reset the
// process state either; a test that runs twice does that itself in between.
class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep test processes running side by side out of each
        // other's folders.
        folder =
            fs::temp_directory_path() / ("stack-parade-scenario-" + std::to_string(::getpid()) + "-" + info->name());
        // A folder left by an earlier process with the same id could hold an old report, which
        // Report() would take for this run's.
        fs::remove_all(folder);
        // The name of a parameterised test contains a slash, as in "SomeTest/Missing", so the
        // folder can be nested and its parent has to be made too.
        fs::create_directories(folder);
        options.headless = true;
        options.assetsDir = SP_ASSETS_DIR;
        options.report = (folder / "report.json").string();
    }
    void TearDown() override {
        // With an error code the removal does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::error_code ec;
        fs::remove_all(folder, ec);
        engine::ResetProcessState();
    }

    // Runs the command; its standard error is kept in `errors`.
    int Run() {
        ::testing::internal::CaptureStderr();
        const int code = app::RunHeadless(options);
        // Replaced by each run, so a message streaming `errors` shows the latest run only.
        errors = ::testing::internal::GetCapturedStderr();
        return code;
    }
    json Report() const {
        std::ifstream in(options.report);
        // The null value returned here fails the is_object() check in ExpectWellFormed, which
        // stops the test before it reads any field.
        if (!in) {
            ADD_FAILURE() << "no report at " << options.report;
            return json();
        }
        // Malformed text gives a discarded value instead of an exception, and that is not an
        // object either.
        return json::parse(in, nullptr, false);
    }
    std::vector<engine::Int2> Taps(const std::string& text) const { return scenario::Cells(text); }

    // The fields every report has, with their types, and events in frame order.
    static void ExpectWellFormed(const json& report) {
        // A failed ASSERT leaves only this function, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE; otherwise they would go on to index a report lacking these
        // fields.
        ASSERT_TRUE(report.is_object());
        for (const char* key : {"level", "globalIndex", "result", "frames", "seconds", "events", "row"})
            ASSERT_TRUE(report.contains(key)) << key;
        EXPECT_TRUE(report["level"].is_string());
        EXPECT_TRUE(report["globalIndex"].is_number_integer());
        EXPECT_TRUE(report["frames"].is_number_integer());
        EXPECT_TRUE(report["seconds"].is_number());
        ASSERT_TRUE(report["events"].is_array());
        ASSERT_TRUE(report["row"].is_array());
        // 60 frames a second of game time.
        EXPECT_NEAR(report["seconds"].get<double>(), report["frames"].get<double>() / 60.0, 1e-3);
        // Events may share a frame, so frames must not decrease but need not grow: 10, 10, 12
        // passes, 10, 9 does not. None may lie past the report's frame total.
        uint64_t lastFrame = 0;
        for (const json& e : report["events"]) {
            ASSERT_TRUE(e.contains("frame") && e.contains("type")) << e.dump();
            const uint64_t frame = e["frame"].get<uint64_t>();
            EXPECT_GE(frame, lastFrame) << "events in the order they happened";
            EXPECT_LE(frame, report["frames"].get<uint64_t>());
            lastFrame = frame;
            const std::string type = e["type"].get<std::string>();
            // Each type is checked for the field it carries. "cleared" and "failed" need nothing
            // more, and a type not named here fails, so a new kind of event has to be added to
            // this chain.
            if (type == "state") EXPECT_TRUE(e["state"].is_string()) << e.dump();
            else if (type == "part") EXPECT_TRUE(e["index"].is_number_integer()) << e.dump();
            else if (type == "tap") {
                EXPECT_TRUE(e["cell"].is_array() && e["cell"].size() == 2) << e.dump();
                EXPECT_TRUE(e["sent"].is_boolean()) << e.dump();
            } else if (type == "match") EXPECT_TRUE(e["kind"].is_string()) << e.dump();
            else EXPECT_TRUE(type == "cleared" || type == "failed") << "unknown event " << e.dump();
        }
    }
    // Keeps the report's order, so front() and back() of the result are the first and last event
    // of that type.
    static std::vector<json> Events(const json& report, const std::string& type) {
        std::vector<json> found;
        for (const json& e : report["events"])
            if (e["type"] == type) found.push_back(e);
        return found;
    }

    fs::path folder;
    app::Options options;
    std::string errors;
};

TEST_F(HeadlessRun, TheFirstLevelWonByItsTapsIsReportedWithEveryEvent) {
    const std::string taps = ShippedTapsOf("Level1");
    ASSERT_FALSE(taps.empty());
    options.level = 0;
    options.taps = Taps(taps);
    ASSERT_EQ(Run(), 0) << errors;
    const json report = Report();
    ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(report));

    EXPECT_EQ(report["level"], json("Level1"));
    EXPECT_EQ(report["globalIndex"], 0);
    EXPECT_EQ(report["result"], json("won"));
    // More than one second of game time at 60 frames a second.
    EXPECT_GT(report["frames"].get<int>(), 60);
    EXPECT_TRUE(report["row"].empty());

    const std::vector<json> tapEvents = Events(report, "tap");
    ASSERT_EQ(tapEvents.size(), options.taps.size());
    for (size_t i = 0; i < tapEvents.size(); ++i) {
        // Cells are written as [x, y], in the order the taps were given.
        EXPECT_EQ(tapEvents[i]["cell"], json::array({options.taps[i].x, options.taps[i].y}));
        EXPECT_TRUE(tapEvents[i]["sent"].get<bool>());
    }
    EXPECT_EQ(Events(report, "match").size(), options.taps.size() / 3) << "nine single characters, three matches";
    const std::vector<json> parts = Events(report, "part");
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0]["index"], 0);
    const std::vector<json> states = Events(report, "state");
    // Two at least, so that the first and last state checked below are different events.
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states.front()["state"], json("InGame"));
    EXPECT_EQ(states.back()["state"], json("EndWin"));
    // Nothing is reported in a frame after the one that clears the level. at(0) throws if there is
    // no "cleared" event, which fails the test instead of reading past the end.
    EXPECT_EQ(report["events"].back()["frame"], Events(report, "cleared").at(0)["frame"]);
    EXPECT_TRUE(Events(report, "failed").empty());
}

// The seven characters are all of different types, so no three can match and each one keeps its
// slot until the row is full.
TEST_F(HeadlessRun, ALevelFileLostByFillingTheRowReportsTheRowInSlotOrder) {
    options.levelFile = scenario::DataFile("FullRow.json");
    options.taps = Taps("0,0 1,0 2,0 3,0 4,0 5,0 6,0");
    ASSERT_EQ(Run(), 0) << errors;
    const json report = Report();
    ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(report));
    EXPECT_EQ(report["level"], json("FullRow"));
    EXPECT_EQ(report["globalIndex"], 0) << "a level file leaves the saved position alone";
    EXPECT_EQ(Events(report, "part").size(), 1u) << "only the file's level is played, not the saved one first";
    EXPECT_EQ(report["result"], json("lost"));
    EXPECT_EQ(Events(report, "failed").size(), 1u);
    EXPECT_TRUE(Events(report, "match").empty());
    EXPECT_EQ(report["row"], json::array({"Red", "Blue", "Green", "Yellow", "Purple", "Orange", "Pink"}));
    EXPECT_EQ(Events(report, "state").back()["state"], json("EndLose"));
}

TEST_F(HeadlessRun, AutoplayTapsReadyStacksUntilTheLevelIsDecided) {
    struct Case {
        // No value means that the level file alone picks the level.
        std::optional<int> level;
        const char* levelFile;
        const char* result;
        size_t taps;
    };
    // Level 1 is won by nine taps; the full row is lost after seven, and the bot stops there.
    const Case cases[] = {{0, "", "won", 9}, {std::nullopt, "FullRow.json", "lost", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // SetUp resets the process state only once per test, and this loop starts a new run each
        // time round.
        engine::ResetProcessState();
        // Both the level and the file are set in each round, so the second case does not inherit
        // level 0 from the first.
        options.level = c.level;
        // Looks at the first character: a case that names no file clears the option instead of
        // asking for a data file without a name.
        options.levelFile = *c.levelFile ? scenario::DataFile(c.levelFile) : "";
        options.autoplay = true;
        ASSERT_EQ(Run(), 0) << errors;
        const json report = Report();
        ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(report));
        EXPECT_EQ(report["result"], json(c.result));
        EXPECT_EQ(Events(report, "tap").size(), c.taps);
        for (const json& tap : Events(report, "tap")) EXPECT_TRUE(tap["sent"].get<bool>()) << tap.dump();
    }
}

TEST_F(HeadlessRun, TapsSayWhetherTheyReachedTheirStackAndWhetherItLeft) {
    // The middle back character is hidden behind a stack eight high; the left back one is blocked.
    options.levelFile = scenario::DataFile("HiddenAndBlocked.json");
    options.taps = Taps("1,1 0,1 5,5 0,0");
    struct Expected {
        bool sent;
        bool accepted;
        const char* reason;
    };
    // One entry per tap, in order: 1,1 cannot be reached, 0,1 is reached but its stack stays, 5,5
    // has no stack, and 0,0 is reached and its stack leaves.
    const Expected expected[] = {
        {false, false, "unreachable"}, {true, false, ""}, {false, false, "empty"}, {true, true, ""}};
    // Strictness changes the exit code and the error output, not the play: both runs must report
    // the same four taps, and the strict one still writes its report.
    for (bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "--strict" : "lenient");
        engine::ResetProcessState();
        options.strict = strict;
        ASSERT_EQ(Run(), strict ? 1 : 0) << errors;
        if (strict) {
            // Two of the four taps were not sent, but only the unreachable one counts here; the
            // tap on an empty cell does not.
            EXPECT_NE(errors.find("1 tap(s) could not reach their stack"), std::string::npos) << errors;
        }
        const json report = Report();
        ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(report));
        const std::vector<json> taps = Events(report, "tap");
        ASSERT_EQ(taps.size(), 4u);
        for (size_t i = 0; i < taps.size(); ++i) {
            SCOPED_TRACE(taps[i].dump());
            EXPECT_EQ(taps[i]["sent"].get<bool>(), expected[i].sent);
            // "accepted" and "reason" exclude each other: a tap that was sent says whether its
            // stack left, one that was not says why.
            if (expected[i].sent) {
                EXPECT_EQ(taps[i]["accepted"].get<bool>(), expected[i].accepted);
                EXPECT_FALSE(taps[i].contains("reason"));
            } else {
                EXPECT_EQ(taps[i]["reason"], json(expected[i].reason));
                EXPECT_FALSE(taps[i].contains("accepted"));
            }
        }
    }
}

// The global index is not the number in the level's name: index 0 is Level1, while index 4 is
// Level3. Ending undecided is no error, so the exit code is 0.
TEST_F(HeadlessRun, ARunWithoutTapsIsUnfinishedAndAGlobalIndexPicksItsLevel) {
    options.level = 4;
    ASSERT_EQ(Run(), 0) << errors;
    const json report = Report();
    ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(report));
    EXPECT_EQ(report["level"], json("Level3"));
    EXPECT_EQ(report["globalIndex"], 4);
    EXPECT_EQ(report["result"], json("unfinished"));
    EXPECT_TRUE(Events(report, "tap").empty());
    EXPECT_TRUE(report["row"].empty());
}

// --levels plays one level after the other in the same scene; --solve plays the solver's line.
TEST_F(HeadlessRun, ALevelRangeIsPlayedInOneRunAndEachLevelIsReported) {
    std::vector<std::string> names;
    int mainCount = 0;
    {
        // The world lives only in this block, so it is gone before the process state is reset and
        // the command builds its own scene.
        scenario::ScenarioWorld world;
        ASSERT_TRUE(world.Built()) << world.Error();
        mainCount = world.Game().MainLevelCount();
        const _LMR::LevelDataContainer* main = world.Game().Assets().FindContainer("main");
        ASSERT_NE(main, nullptr);
        for (int i = 0; i < 3; ++i) names.push_back(main->GetLevelData(i)->Name());
    }
    engine::ResetProcessState();
    // Both ends are included, so 0 to 2 is three levels.
    options.levelRange = std::pair{0, 2};
    options.solve = true;
    ASSERT_EQ(Run(), 0) << errors;
    json report = Report();
    EXPECT_EQ(report["mode"], json("solve"));
    ASSERT_EQ(report["levels"].size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const json& level = report["levels"][i];
        EXPECT_EQ(level["globalIndex"], i);
        EXPECT_EQ(level["level"], json(names[i]));
        EXPECT_EQ(level["result"], json("won")) << level.dump();
        EXPECT_GT(level["taps"].get<int>(), 0);
        EXPECT_GT(level["frames"].get<int>(), 0);
    }
    EXPECT_EQ(report["won"], 3);
    EXPECT_EQ(report["lost"], 0);

    // Past the last main level the bot goes on into the procedural levels.
    engine::ResetProcessState();
    // The options still hold the first run's values, so solving has to be switched off before the
    // bot takes over.
    options.solve = false;
    options.autoplay = true;
    // Main levels have the indices 0 to mainCount - 1, so this range is the last main level and
    // the first index beyond them. With 20 main levels it would be 19 and 20.
    options.levelRange = std::pair{mainCount - 1, mainCount};
    ASSERT_EQ(Run(), 0) << errors;
    report = Report();
    ASSERT_EQ(report["levels"].size(), 2u);
    EXPECT_EQ(report["levels"][1]["globalIndex"], mainCount);
    for (const json& level : report["levels"]) {
        // The bot may lose, so either outcome will do, but each level must be decided.
        EXPECT_TRUE(level["result"] == "won" || level["result"] == "lost") << level.dump();
        EXPECT_FALSE(level["level"].get<std::string>().empty());
    }
    EXPECT_EQ(report["won"].get<int>() + report["lost"].get<int>(), 2);
}

// The failure is still reported in full: the report is written with its problem, and no tap is
// played.
TEST_F(HeadlessRun, SolvingALevelWithoutAWinningLineEndsWithCodeOne) {
    options.levelFile = scenario::DataFile("FullRow.json");
    options.solve = true;
    EXPECT_EQ(Run(), 1);
    const json report = Report();
    EXPECT_EQ(report["result"], json("unsolved"));
    EXPECT_NE(report["problem"].get<std::string>().find("unwinnable"), std::string::npos) << report.dump();
    EXPECT_TRUE(Events(report, "tap").empty());
    EXPECT_NE(errors.find("--solve: FullRow: unwinnable"), std::string::npos) << errors;
}

TEST_F(HeadlessRun, TheReportGoesToStandardOutputForADash) {
    options.level = 0;
    options.report = "-";
    ::testing::internal::CaptureStdout();
    // Run() captures standard error inside this capture of standard output; the two streams are
    // captured separately. The code is checked only after the output has been fetched, so the
    // capture has ended by the time a failure returns from the test.
    const int code = Run();
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0) << errors;
    // All of standard output must be a single JSON document: any other text printed around it
    // would make the parse fail.
    const json report = json::parse(out, nullptr, false);
    ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(report));
    EXPECT_EQ(report["level"], json("Level1"));
}

struct BadLevelFile {
    const char* name;
    const char* contents;  // null: no file at all
    const char* reason;    // in the error line
};

class HeadlessBadLevelFile : public HeadlessRun, public ::testing::WithParamInterface<BadLevelFile> {};

TEST_P(HeadlessBadLevelFile, EndsWithCodeTwoAndOneLineNamingTheFile) {
    const BadLevelFile& bad = GetParam();
    const fs::path file = folder / (std::string(bad.name) + ".json");
    // Without contents nothing is written, so the path names a file that does not exist.
    if (bad.contents) std::ofstream(file) << bad.contents;
    options.levelFile = file.string();
    ASSERT_EQ(Run(), 2);
    // Standard error may hold other lines as well; exactly one must carry the program's prefix,
    // and that one has to name the option, the file and the reason.
    const std::vector<std::string> lines = LinesStartingWith(errors, "stack-parade: ");
    ASSERT_EQ(lines.size(), 1u) << errors;
    EXPECT_NE(lines[0].find("--level-file"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(bad.reason), std::string::npos) << lines[0];
    EXPECT_FALSE(fs::exists(options.report)) << "no report for a run that never started";
}

// The last argument names each case after its entry. Names must be unique and made of letters,
// digits or underscores, and they also serve as file names.
INSTANTIATE_TEST_SUITE_P(
    Files, HeadlessBadLevelFile,
    ::testing::Values(BadLevelFile{"Missing", nullptr, "cannot read"},
                      BadLevelFile{"NotJson", "{ \"parts\": [ { \"width\": 3,", "does not load"},
                      BadLevelFile{"UnknownCode", R"({ "parts": [ { "layers": [ { "grid": ["R Q R"] } ] } ] })",
                                   "does not load"}),
    [](const ::testing::TestParamInfo<BadLevelFile>& info) { return std::string(info.param.name); });

// What is wrong inside a level file is logged under the file's real path, with the field.
struct LevelFileFault {
    const char* name;
    // Must not be null, unlike in BadLevelFile: it is written to the file without a check.
    const char* contents;
    const char* logged;  // after "<real path>: "
};

class HeadlessLevelFileFault : public HeadlessRun, public ::testing::WithParamInterface<LevelFileFault> {};

TEST_P(HeadlessLevelFileFault, EndsWithCodeTwoAndTheLogNamesTheRealPathAndField) {
    const LevelFileFault& fault = GetParam();
    // The subfolder gives the file a real path that clearly differs from "levels/<name>.json", the
    // form the log must not use.
    fs::create_directories(folder / "r1");
    const fs::path file = folder / "r1" / (std::string(fault.name) + ".json");
    std::ofstream(file) << fault.contents;
    options.levelFile = file.string();
    // Has to exist before the run starts, to catch what is logged while the level loads.
    engine::LogCapture log;
    ASSERT_EQ(Run(), 2) << errors;
    const std::string expected = file.string() + ": " + fault.logged;
    bool found = false;
    for (const engine::LogLine& line : log.Lines()) {
        // Only the start of the line is compared, so the message may go on after the expected
        // text. One matching error line is enough.
        found = found || (line.level == engine::LogLevel::Error && line.text.rfind(expected, 0) == 0);
        // Checked on lines of every level, not just errors.
        EXPECT_EQ(line.text.find("levels/" + std::string(fault.name) + ".json"), std::string::npos) << line.text;
    }
    EXPECT_TRUE(found) << "no error line starting \"" << expected << "\"";
}

// Rows count from the top of the grid text and columns count cells, not characters: in "R Q R" the
// Q is the third character but column 1. In WalledIn the R of the second string has walls on all
// four sides, so it is row 1, column 1; the two in the last row are not counted.
INSTANTIATE_TEST_SUITE_P(
    Files, HeadlessLevelFileFault,
    ::testing::Values(
        LevelFileFault{"UnknownCode", R"({ "parts": [ { "layers": [ { "grid": ["R Q R"] } ] } ] })",
                       "parts[0].layers[0].grid, row 0, column 1: unknown type code 'Q'"},
        LevelFileFault{"OnlyWalls", R"({ "parts": [ { "layers": [ { "grid": ["# #", "# #"] } ] } ] })",
                       "parts[0]: no character to play"},
        LevelFileFault{"NoLayers", R"({ "parts": [ { "width": 2, "height": 2, "layers": [] } ] })",
                       "parts[0]: no character to play"},
        LevelFileFault{"WalledIn",
                       R"({ "parts": [ { "layers": [ { "grid": ["# # #", "# R #", "# # #", "R R ."] } ] } ] })",
                       "parts[0]: row 1, column 1: 1 character(s) that can never leave"},
        LevelFileFault{"UnknownTutorialPrefab",
                       R"({ "parts": [ { "tutorialPrefab": "NoSuchHand", "layers": [ { "grid": ["R R R"] } ] } ] })",
                       "parts[0].tutorialPrefab: no prefab named 'NoSuchHand'"}),
    [](const ::testing::TestParamInfo<LevelFileFault>& info) { return std::string(info.param.name); });

}  // namespace
