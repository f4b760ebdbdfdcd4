// A catalogue of malformed assets, each played the two ways a designer or a tester would: as a
// level file (--level-file) and inside a copy of the assets folder (--assets). Whatever the damage,
// the run never crashes: it ends with code 2, or it skips what is broken and plays on, and in both
// cases an error line names the file and the field (or the whole file, when it cannot be read).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/CommandLine.h"
#include "app/Headless.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file) {
    // Binary mode keeps the bytes as they are, which the damaged copies need. A file that cannot
    // be opened gives an empty string, not an error.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A level written in one line: the part's own fields, then its layers.
std::string Level(const std::string& partFields, const std::string& layers) {
    // The layers follow the part's fields directly, so partFields is either empty or ends with a
    // comma: "width": 0, gives { "width": 0, "layers": [ ... ] }. Several layers come in one
    // string, already joined by commas.
    return R"({ "parts": [ { )" + partFields + R"( "layers": [ )" + layers + " ] } ] }";
}
// A sound layer of three rows and three columns, used where the fault is meant to lie in the
// fields around it.
const std::string kGrid = R"({ "grid": ["R G B", "B R G", "G B R"] })";

// How a file is damaged: a new text, or a change made on the path itself.
struct Damage {
    std::string text;                            // used when `apply` is empty
    std::function<void(const fs::path&)> apply;  // on the file's path (it exists beforehand)
};
// An empty apply is what marks damage by text. The text cannot serve as the mark, because an empty
// file is one of the cases.
Damage Text(std::string text) { return {std::move(text), {}}; }
Damage OnPath(std::function<void(const fs::path&)> apply) { return {{}, std::move(apply)}; }
// The shipped file cut short, or its bytes replaced by noise.
Damage Truncated(const std::string& file, double share) {
    // The name and the share are captured by value, since the lambda runs in the test, long after
    // this function has returned. It reads the shipped file and not the one at path, so the result
    // does not depend on what stood there.
    return OnPath([file, share](const fs::path& path) {
        std::string text = ReadAll(fs::path(SP_ASSETS_DIR) / file);
        // The size is rounded down: half of 1001 bytes keeps 500.
        text.resize(static_cast<size_t>(static_cast<double>(text.size()) * share));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    });
}
Damage Garbage(size_t bytes) {
    std::string text(bytes, '\0');
    // The seed is the length, so the noise of a given length is the same in each run and a failure
    // can be repeated.
    std::mt19937 rng(static_cast<unsigned>(bytes));
    for (char& c : text) c = static_cast<char>(rng());
    return Text(text);
}
Damage DirectoryInstead() {
    return OnPath([](const fs::path& path) {
        // The file has to go first, as a directory cannot be made where a file of that name
        // stands. The folder inside keeps the new directory from being empty.
        fs::remove(path);
        fs::create_directories(path / "inside");
    });
}

// One case of the catalogue. Its name becomes part of the test's name and of the temporary
// folder's, so it holds only letters and digits and must not occur twice.
struct MalformedAsset {
    std::string name;
    std::string file;  // under the assets folder
    Damage damage;
    std::string named;    // what an error line says after "<file>: "; for a level, also with --level-file
    std::string namedAs;  // "<file>: " of the error when it names another file (one that refers to this one)
};
// GoogleTest finds this function by the argument's type when it prints a parameter. Without it the
// struct would be shown as raw bytes.
void PrintTo(const MalformedAsset& c, std::ostream* os) { *os << c.name; }

// The level cases all damage this one file, and comparing a case's file with it tells them from
// the cases for other files.
const char* kLevel = "levels/Level5.json";

// The place of a level file in the main list of the assets folder, or -1.
int MainListIndexOf(const fs::path& assets, const std::string& levelFile) {
    // The list is read with exceptions off and comments allowed. If it is broken, the value is no
    // object and the answer is -1. An entry matches with or without its ending, so both
    // "Level5.json" and "Level5" are found.
    const auto list = nlohmann::json::parse(ReadAll(assets / "containers" / "main.json"), nullptr, false, true);
    const std::string name = fs::path(levelFile).filename().string();
    if (!list.is_object() || !list.contains("levels")) return -1;
    for (size_t i = 0; i < list["levels"].size(); ++i)
        if (list["levels"][i] == name || list["levels"][i] == fs::path(name).stem().string())
            return static_cast<int>(i);
    return -1;
}

// Level files, tried both ways.
std::vector<MalformedAsset> LevelCatalogue() {
    std::vector<MalformedAsset> cases;
    // The level cases differ only in name, text and expected error; the file is fixed and namedAs
    // stays empty, as the last test of this file checks.
    auto level = [&](std::string name, std::string text, std::string named) {
        cases.push_back({std::move(name), kLevel, Text(std::move(text)), std::move(named), ""});
    };
    // Whole files that cannot be read as JSON.
    level("Empty", "", "bad JSON");
    level("OneByte", "{", "bad JSON");
    level("TruncatedHalf", "", "bad JSON");
    // The helper makes damage by text only, so the damage of the case just added is replaced here,
    // while its name and expected error stay.
    cases.back().damage = Truncated(kLevel, 0.5);
    level("BinaryGarbage", "", "bad JSON");
    cases.back().damage = Garbage(700);
    // The byte FF never occurs in valid UTF-8. A plain string is used for the grid because a raw
    // one would not turn \xff into that byte.
    level("InvalidUtf8", Level("", "{ \"grid\": [\"R G \xff\"] }"), "bad JSON");
    // The forty lists are closed again properly, so the text is well-formed and only its depth,
    // past the 32 named in the error, can be refused.
    level("DeepNesting", R"({ "seed": )" + std::string(40, '[') + std::string(40, ']') + " }",
          "lists and objects are nested more than 32 deep");
    level("NotAnObject", "[1, 2, 3]", "expected an object, found array");
    // The level itself is tiny; the comment behind it, 1,100,000 characters long, makes the size.
    // The expected text stops before the numbers, so it does not depend on the exact byte count.
    level("BigFile", R"({ "parts": [] } /* )" + std::string(1100000, 'x') + " */", "the file is");
    // Wrong types.
    level("PartsAnObject", R"({ "parts": { "layers": [] } })", "parts: expected a list of level parts, found object");
    level("LayersANumber", R"({ "parts": [ { "layers": 5 } ] })",
          "parts[0].layers: expected a list of layers, found number");
    level("GridAString", Level("", R"({ "grid": "R G B" })"), "parts[0].layers[0].grid: expected a list of text rows");
    level("GridRowANumber", Level("", R"({ "grid": [7] })"), "parts[0].layers[0].grid, row 0: expected a text row");
    level("SeedAString", R"({ "seed": "1005", "parts": [] })", "seed: expected a 32-bit integer");
    level("HardLevelAString", R"({ "isHardLevel": "yes", "parts": [] })", "isHardLevel: expected true or false");
    level("WidthAString", Level(R"("width": "3",)", kGrid), "parts[0].width: expected a 32-bit integer");
    level("GroupsAString",
          Level("", R"({ "grid": ["X R"], "contents": [ { "row": 0, "column": 0, "groups": "R R" } ] })"),
          "parts[0].layers[0].contents[0].groups: expected a list of groups");
    level("RowAString",
          Level("", R"({ "grid": ["X R"], "contents": [ { "row": "0", "column": 0, "groups": ["R"] } ] })"),
          "parts[0].layers[0].contents[0].row: expected a 32-bit integer");
    // Numbers out of range.
    level("SeedHuge", R"({ "seed": 1e308, "parts": [] })", "seed: expected a 32-bit integer");
    // The largest signed 32-bit integer is 2147483647, so this is the first value that does not
    // fit.
    level("SeedPastInt", R"({ "seed": 2147483648, "parts": [] })", "seed: expected a 32-bit integer");
    // JSON allows this number, but no int can hold it, and converting such a double to int is
    // undefined in C++. The range has to be checked before the conversion.
    level("WidthHuge", Level(R"("width": 1e308,)", kGrid), "parts[0].width: expected a 32-bit integer");
    // This width and the next two are proper 32-bit integers, so the type check lets them through
    // and the check of the board size must catch them. The error begins with the refused number.
    level("WidthZero", Level(R"("width": 0,)", kGrid), "parts[0].width: 0 is not a board size");
    level("WidthNegative", Level(R"("width": -3,)", kGrid), "parts[0].width: -3 is not a board size");
    level("WidthPastTheLimit", Level(R"("width": 257,)", kGrid), "parts[0].width: 257 is not a board size");
    // The height is a legal one, but the grid has three rows. The error is expected at the grid
    // and not at the height.
    level("HeightNotTheGrids", Level(R"("height": 4,)", kGrid), "parts[0].layers[0].grid: has 3 rows, expected 4");
    level("ContentsRowOutside",
          Level("", R"({ "grid": ["X R"], "contents": [ { "row": 9, "column": 0, "groups": ["R"] } ] })"),
          "parts[0].layers[0].contents[0].row: 9 is outside the board");
    level(
        "DirectionTwoSteps",
        Level(
            "",
            R"({ "grid": ["P R"], "contents": [ { "row": 0, "column": 0, "direction": [2, 0], "groups": ["R"] } ] })"),
        "parts[0].layers[0].contents[0].direction: (2, 0) is not one step");
    {
        // One layer and sixteen more make 17, one past the limit.
        std::string layers = kGrid;
        for (int i = 0; i < 16; ++i) layers += ", " + kGrid;
        level("TooManyLayers", Level("", layers), "parts[0].layers: 17 layers, more than the limit of 16");
    }
    {
        std::string groups;
        // The comma goes before each group but the first, which gives 65 groups in a well-formed
        // list, one past the limit of 64.
        for (int i = 0; i < 65; ++i) groups += std::string(i ? ", " : "") + "\"R\"";
        level(
            "TooManyPipeGroups",
            Level("", R"({ "grid": ["P R"], "contents": [ { "row": 0, "column": 0, "direction": "Right", "groups": [)" +
                          groups + "] } ] }"),
            "parts[0].layers[0].contents[0].groups: 65 groups, more than the limit of 64");
    }
    // Unknown codes and names.
    level("UnknownGridCode", Level("", R"({ "grid": ["R Q B"] })"),
          "parts[0].layers[0].grid, row 0, column 1: unknown type code 'Q'");
    // The first entry is a known code, so the index 1 in the error shows that the bad entry is
    // named and not just the list.
    level("UnknownPaletteCode", Level(R"("palette": ["R", "Z"],)", kGrid),
          "parts[0].palette[1]: unknown type code 'Z'");
    level("UnknownGroupCode",
          Level("", R"({ "grid": ["X R"], "contents": [ { "row": 0, "column": 0, "groups": ["R Q"] } ] })"),
          "parts[0].layers[0].contents[0].groups[0]: unknown type code 'Q'");
    level(
        "UnknownDirection",
        Level(
            "",
            R"({ "grid": ["P R"], "contents": [ { "row": 0, "column": 0, "direction": "Sideways", "groups": ["R"] } ] })"),
        "parts[0].layers[0].contents[0].direction: 'Sideways' is not a direction");
    level("UnknownTutorialPrefab", Level(R"("tutorialPrefab": "NoSuchHand",)", kGrid),
          "parts[0].tutorialPrefab: no prefab named 'NoSuchHand'");
    // Bad references.
    level("MissingRandomizer", R"({ "randomizer": "NoSuchRandomizer", "parts": [] })",
          "randomizer: no randomizer file");
    // Level1.json does exist in the levels folder, so it is not a missing file that is tested here
    // but a reference that climbs out of its own folder.
    level("RandomizerPath", R"({ "randomizer": "../levels/Level1", "parts": [] })", "randomizer: no randomizer file");
    level("MissingPartFile", R"({ "parts": ["NoSuchPart"] })", "parts[0]: no part file parts/NoSuchPart.json");
    level("PartPath", R"({ "parts": ["../levels/Level1.json"] })",
          "parts[0]: '../levels/Level1.json' is not a plain file name");
    // Boards that can never end.
    level("NoLayers", Level(R"("width": 3, "height": 3,)", ""), "parts[0]: no character to play");
    // This board and the next are well-formed and have a legal size. They are refused because they
    // hold no character.
    level("OnlyWalls", Level("", R"({ "grid": ["# # #", "# # #"] })"), "parts[0]: no character to play");
    level("OnlyEmptyCells", Level("", R"({ "grid": [". . .", ". . ."] })"), "parts[0]: no character to play");
    // The red in row 1, column 1 has walls on all four sides. The two reds of row 3 stand below
    // the walls and are not counted, so the error speaks of 1 character.
    level("WalledIn", Level("", R"({ "grid": ["# # #", "# R #", "# # #", "R R ."] })"),
          "parts[0]: row 1, column 1: 1 character(s) that can never leave");
    level("BoxWithoutContents", Level("", R"({ "grid": ["X R"] })"),
          "parts[0].layers[0].grid, row 0, column 0: box 'X' has no contents");

    return cases;
}

// Every case, with the other files of the folder (only in a copied --assets folder).
std::vector<MalformedAsset> Catalogue() {
    // The level cases come first and so run in the assets folder too; the files added below have
    // no run of their own through --level-file.
    std::vector<MalformedAsset> cases = LevelCatalogue();
    auto other = [&](std::string name, std::string file, Damage damage, std::string named, std::string namedAs = "") {
        cases.push_back({std::move(name), std::move(file), std::move(damage), std::move(named), std::move(namedAs)});
    };
    other("EntityTypeTruncated", "entity_types/Red.json", Truncated("entity_types/Red.json", 0.5), "bad JSON");
    // Only Red.json is changed; the code it claims belongs to the untouched Blue.json. The error
    // is expected under Red and names Blue as the owner.
    other("EntityTypeCodeTaken", "entity_types/Red.json",
          Text(R"({ "type": "Red", "code": "B", "prefab": "Character_Red" })"),
          "code: 'B' is already used by entity_types/Blue.json");
    other("EntityTypeCodeTwoWords", "entity_types/Red.json",
          Text(R"({ "type": "Red", "code": "R R", "prefab": "Character_Red" })"), "code: 'R R' must be one word");
    other("EntityTypeBadColour", "entity_types/Red.json", Text(R"({ "type": "Red", "code": "R", "color": "#GG0000" })"),
          "color: '#GG0000' is not a colour");
    other("EntityTypeUnknownKind", "entity_types/Red.json",
          Text(R"({ "type": "Red", "code": "R", "prefab": "Character_Red", "templateKind": "boxy" })"),
          "templateKind: 'boxy' is not a template kind");
    // The damage is noticed where the type is needed: a level that uses the code R no longer knows
    // it. The expected place is the R in the first row of the shipped Level1, so a change to that
    // row needs a change here.
    other("EntityTypeIsADirectory", "entity_types/Red.json", DirectoryInstead(),
          "parts[0].layers[0].grid, row 0, column 2: unknown type code 'R'", "levels/Level1.json: ");
    // The first main level, so its place in the list stays put when levels are added.
    other("LevelIsADirectory", "levels/Level1.json", DirectoryInstead(), "levels[0]: no level file levels/Level1.json",
          "containers/main.json: ");
    other("ContainerNotAList", "containers/main.json", Text(R"({ "levels": "Level1.json" })"),
          "levels: expected a list of strings");
    other("ContainerGarbage", "containers/main.json", Garbage(300), "bad JSON");
    // With named empty, namedAs is the whole expected text: the start of an error about the assets
    // folder and not about a file in it.
    other("ContainerIsADirectory", "containers/main.json", DirectoryInstead(), "", "assets '");
    other("GameSettingsBadEase", "game_settings/GameSettings.json",
          Text(R"({ "MainJump": { "Delay": 0.1, "Duration": 0.4, "Force": 1.2, "Curve": "Wobbly" } })"),
          "MainJump.Curve: 'Wobbly' is not an ease");
    // Only the field is expected, without the wording of the complaint.
    other("GameSettingsSubdivisions", "game_settings/GameSettings.json",
          Text(R"({ "pathSmoothingParameters": { "Subdivisions": 1e308 } })"), "pathSmoothingParameters.Subdivisions");
    other("NotificationDelayZero", "notification_settings/NotificationSettings.json",
          Text(R"({ "delayBetweenNotificationsInHours": 0 })"), "delayBetweenNotificationsInHours: 0 is not a delay");
    other("RandomizerWrongType", "randomizers/Default.json", Text(R"({ "minObjectCount": "three" })"),
          "minObjectCount: expected a 32-bit integer");
    other("SceneValuesHuge", "scene.json", Text(R"({ "frameRate": 1e308 })"), "frameRate: must be a whole number");
    other("SceneValuesGarbage", "scene.json", Garbage(200), "bad JSON");
    other("SceneValuesIsADirectory", "scene.json", DirectoryInstead(), "cannot open the scene values");
    other("PrefabsTruncated", "prefabs.json", Truncated("prefabs.json", 0.3), "bad JSON");
    other("WallSettingsWrongType", "wall_settings/WallSettings.json", Text(R"({ "positionOffset": "up" })"),
          "positionOffset: expected [x, y, z]");
    other("RewardsNegative", "reward_settings/RegularMatch.json", Text(R"({ "minFlyingObjAmount": -4 })"),
          "minFlyingObjAmount");
    other("UiLayoutGarbage", "ui/play.json", Garbage(200), "bad JSON");
    other("UiLayoutWrongType", "ui/home.json", Text(R"({ "elements": { "PlayButton": { "size": "big" } } })"),
          "elements.PlayButton.size: expected [x, y]");
    return cases;
}

class MalformedAssetTest : public ::testing::TestWithParam<MalformedAsset> {
protected:
    void SetUp() override {
        // The game runs inside the test process, so what one run leaves in process-wide state
        // would reach the next case. It is reset before and after each one.
        engine::ResetProcessState();
        folder =
            fs::temp_directory_path() / ("stack-parade-malformed-" + std::to_string(getpid()) + "-" + GetParam().name);
        // The process id and the case name keep tests that run side by side apart. A folder left
        // by an earlier run with the same id is cleared first.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ec;
        // The error code keeps a failed removal from throwing during the clean-up. A symbolic link
        // is removed itself and not what it points to, so the shared sounds and pictures stay.
        fs::remove_all(folder, ec);
        engine::ResetProcessState();
    }

    void Damage(const fs::path& path) const {
        // Inside this class the name Damage means this method and hides the struct. The file must
        // exist already, because a change made on the path may begin by removing it.
        const MalformedAsset& c = GetParam();
        if (c.damage.apply) c.damage.apply(path);
        else std::ofstream(path, std::ios::binary | std::ios::trunc) << c.damage.text;
    }

    // Runs the headless game for a moment; the exit code, and the error lines in `errors`.
    int Run(const app::Options& options) {
        // The capture lives until the function returns, so the lines can be read after the run.
        // Standard error is caught beside it, and Named() looks in both.
        engine::LogCapture log;
        ::testing::internal::CaptureStderr();
        const int code = app::RunHeadless(options);
        stderrText = ::testing::internal::GetCapturedStderr();
        errors.clear();
        for (const engine::LogLine& line : log.Lines())
            if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
        return code;
    }
    // A piece is found anywhere in a line, which is why the catalogue may give only the beginning
    // of an error and why a longer path may stand before the file's name.
    bool Named(const std::string& piece) const {
        for (const std::string& line : errors)
            if (line.find(piece) != std::string::npos) return true;
        return stderrText.find(piece) != std::string::npos;
    }
    std::string Shown() const {
        std::string out = stderrText;
        for (const std::string& line : errors) out += line + "\n";
        return out;
    }
    app::Options Options() const {
        app::Options options;
        options.headless = true;
        options.assetsDir = SP_ASSETS_DIR;
        // Half a second ends a run that skips the broken file and plays on.
        options.maxSeconds = 0.5f;
        return options;
    }

    fs::path folder;
    std::vector<std::string> errors;
    std::string stderrText;
};

// Two fixtures without code of their own let the same set-up run with two lists: the level cases
// in both, the other files only in the copied folder.
class LevelFileCatalogue : public MalformedAssetTest {};
class AssetsFolderCatalogue : public MalformedAssetTest {};

TEST_P(LevelFileCatalogue, EndsWithCodeTwoNamingItsPathAndField) {
    const MalformedAsset& c = GetParam();
    const fs::path file = folder / "r1" / "Broken.json";
    fs::create_directories(file.parent_path());
    // The file starts as a sound copy of the shipped level, so the damage is the only thing wrong
    // with it.
    std::ofstream(file) << ReadAll(fs::path(SP_ASSETS_DIR) / kLevel);
    Damage(file);
    app::Options options = Options();
    options.levelFile = file.string();
    // The one level asked for is broken and there is nothing to skip to, so only code 2 will do
    // here, while the run on the assets folder also accepts 0.
    EXPECT_EQ(Run(options), 2) << Shown();
    EXPECT_TRUE(Named(file.string() + ": " + c.named)) << "expected \"" << file.string() << ": " << c.named << "\" in\n"
                                                       << Shown();
}

TEST_P(AssetsFolderCatalogue, EndsWithCodeTwoOrIsSkippedNamingFileAndField) {
    const MalformedAsset& c = GetParam();
    const fs::path assets = folder / "assets";
    fs::create_directories(assets);
    for (const auto& entry : fs::directory_iterator(SP_ASSETS_DIR)) {
        const std::string name = entry.path().filename().string();
        // Sounds and pictures are only read, never damaged here: shared, not copied.
        if (name == "sounds" || name == "sprites") fs::create_directory_symlink(entry.path(), assets / name);
        else fs::copy(entry.path(), assets / name, fs::copy_options::recursive);
    }
    // The damage comes after the copy and hits only the copy. A case must not name a file under
    // sounds or sprites: those are links, and the change would land in the shipped folder.
    Damage(assets / c.file);
    app::Options options = Options();
    options.assetsDir = assets.string();
    // A headless run reads each level when it plays it: it plays the damaged one.
    if (c.file == kLevel) options.level = MainListIndexOf(assets, kLevel);
    const int code = Run(options);
    EXPECT_TRUE(code == 0 || code == 2) << "exit code " << code << "\n" << Shown();
    // Without namedAs the text is built from the damaged file, as in "scene.json: bad JSON". With
    // it, the file that refers to the damaged one takes that place.
    const std::string named = (c.namedAs.empty() ? c.file + ": " : c.namedAs) + c.named;
    EXPECT_TRUE(Named(named)) << "expected \"" << named << "\" in\n" << Shown();
}

std::string CaseName(const ::testing::TestParamInfo<MalformedAsset>& info) { return info.param.name; }
INSTANTIATE_TEST_SUITE_P(Levels, LevelFileCatalogue, ::testing::ValuesIn(LevelCatalogue()), CaseName);
INSTANTIATE_TEST_SUITE_P(Files, AssetsFolderCatalogue, ::testing::ValuesIn(Catalogue()), CaseName);

TEST(MalformedAssetCatalogue, HoldsAtLeastFortyCases) {
    // The lower bounds keep the catalogue from shrinking unnoticed; adding cases needs no change
    // here.
    EXPECT_GE(LevelCatalogue().size(), 40u) << "level files, tried both ways";
    EXPECT_GE(Catalogue().size(), 60u);
    // The level-file test copies kLevel and ignores namedAs, so a level case that set either
    // differently would be tested wrongly there.
    for (const MalformedAsset& c : LevelCatalogue()) EXPECT_TRUE(c.file == kLevel && c.namedAs.empty()) << c.name;
}

}  // namespace
