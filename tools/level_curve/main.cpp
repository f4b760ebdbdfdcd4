// level-curve: makes the generated main levels from the curve recipe (tools/level_curve/curve.json):
// for each generated entry, candidates are built by the level generator from the entry's board
// parameters and the first whose every part's figures fall in the entry's tier band is kept; a
// teaching entry gets its tutorial hand on a first tap that shows the new idea, and its hint.
// Writes assets/levels/<name>.json for those entries and assets/containers/main.json in recipe
// order; entries marked "keep" are hand-made levels left as they are.
//
//   level-curve                       every generated entry
//   level-curve --only Main23         one entry (the others are not touched)
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "LevelFiles.h"
#include "LevelTable.h"
#include "game/levelgen/LevelGenerator.h"
#include "game/levelgen/LevelJson.h"
#include "game/rules/DifficultyTiers.h"
#include "game/rules/PuzzleFigures.h"
#include "game/rules/PuzzleRules.h"
#include "game/rules/PuzzleSolver.h"

using namespace stack_rules;
using level_table::ReadAll;
using level_table::WriteAll;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Turns one recipe part into generator parameters. A missing width, height, colours, fill, waiting
// or open keeps the PartParams default, while a missing layers means 1 and missing walls, boxes,
// pipes or sideways mean 0, whatever PartParams holds.
level_gen::PartParams PartOf(const json& j) {
    level_gen::PartParams p;
    p.width = j.value("width", p.width);
    p.height = j.value("height", p.height);
    p.colours = j.value("colours", p.colours);
    p.maxLayers = j.value("layers", 1);
    p.fillPercent = j.value("fill", p.fillPercent);
    p.walls = j.value("walls", 0);
    p.boxes = j.value("boxes", 0);
    p.pipes = j.value("pipes", 0);
    p.sidewaysPipePercent = j.value("sideways", 0);
    p.maxWaiting = j.value("waiting", p.maxWaiting);
    p.openPercent = j.value("open", p.openPercent);
    return p;
}

// Only the four side neighbours count, not the diagonals. OnBoard is asked before CellIndex, so a
// tap on the board's edge never turns an outside position into an array index.
bool Near(const Puzzle& puzzle, const PuzzleState& state, Pos p, Obstacle kind) {
    for (Pos step : {Pos{0, -1}, Pos{0, 1}, Pos{-1, 0}, Pos{1, 0}}) {
        const Pos q = p + step;
        if (puzzle.OnBoard(q) && state.obstacles[static_cast<size_t>(puzzle.CellIndex(q))] == kind) return true;
    }
    return false;
}

// A pipe knows its output but a cell doesn't know its pipe, so every cell is searched. A pipe at
// (2, 3) facing (0, -1) has its output at (2, 2).
bool IsPipeOutput(const Puzzle& puzzle, const PuzzleState& state, Pos p) {
    for (int i = 0; i < puzzle.CellCount(); ++i)
        if (state.obstacles[static_cast<size_t>(i)] == Obstacle::Pipe &&
            puzzle.PositionOf(i) + puzzle.pipeFacing[static_cast<size_t>(i)] == p)
            return true;
    return false;
}

// A first tap that shows the idea and keeps the part winnable, or none.
std::optional<Pos> TeachingTap(const Puzzle& puzzle, const PuzzleState& start, const std::string& idea) {
    const std::vector<Pos> taps = PlayerTaps(puzzle, start);
    const size_t readyBefore = taps.size();
    for (const Pos tap : taps) {
        const auto& stack = start.stacks[static_cast<size_t>(puzzle.CellIndex(tap))];
        // Each tap is played on a copy, so start stays untouched for the next tap and for the
        // wall, box and pipe tests, which look at the board as the player sees it before tapping.
        PuzzleState next = start;
        Tap(puzzle, next, tap);
        bool shows = true;
        // An idea that matches none of these names leaves shows true, so the first winnable tap is
        // taken. For "blocked", with three taps before, using one up leaves two, so three or more
        // afterwards means something new became tappable.
        if (idea == "layers") shows = stack.size() >= 2;
        else if (idea == "blocked") shows = PlayerTaps(puzzle, next).size() >= readyBefore;  // it opens a way
        else if (idea == "walls") shows = Near(puzzle, start, tap, Obstacle::Wall);
        else if (idea == "box") shows = Near(puzzle, start, tap, Obstacle::Box);
        else if (idea == "pipe" || idea == "pipe directions") shows = IsPipeOutput(puzzle, start, tap);
        if (!shows || next.outcome == Outcome::Lost) continue;
        PuzzleSolver solver(puzzle);
        // A part already won needs no search. Otherwise only Solved counts: a search that ends
        // with another status rejects the tap.
        if (next.outcome == Outcome::Won || solver.Solve(next).status == SolveStatus::Solved) return tap;
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets = SP_ASSETS_DIR;
    std::string recipe = SP_CURVE_FILE;
    std::string only;
    int candidates = 400;
    CLI::App cli{"Makes the generated main levels from the curve recipe and writes the main level list."};
    cli.add_option("--assets", assets, "The asset folder")->capture_default_str();
    cli.add_option("--recipe", recipe, "The curve recipe")->capture_default_str();
    cli.add_option("--only", only, "Make only this entry");
    cli.add_option("--candidates", candidates, "Candidates per entry before giving up")->capture_default_str();
    CLI11_PARSE(cli, argc, argv);

    // The last two arguments turn exceptions off and let the recipe hold comments. A syntax error
    // then gives a discarded value, which fails is_object() below and ends in the message and exit
    // code 2.
    const json curve = json::parse(ReadAll(recipe), nullptr, false, true);
    if (!curve.is_object() || !curve.contains("levels") || !curve["levels"].is_array()) {
        std::fprintf(stderr, "level-curve: %s is not a recipe ({\"levels\": [...]})\n", recipe.c_str());
        return 2;
    }
    int failed = 0;
    ordered_json mainList = ordered_json::array();
    for (const json& entry : curve["levels"]) {
        const std::string name = entry.value("name", "");
        // Added before any of the skips below, so the list keeps the full recipe order, with
        // hand-made entries and entries that fail in this run included.
        mainList.push_back(name + ".json");
        if (entry.value("keep", false) || (!only.empty() && name != only)) continue;
        const auto tier = ParseTier(entry.value("tier", ""));
        if (!tier) {
            std::fprintf(stderr, "%s: unknown tier '%s'\n", name.c_str(), entry.value("tier", "").c_str());
            // One bad entry doesn't stop the others; it only makes the exit code 1 at the end.
            ++failed;
            continue;
        }
        const auto start = std::chrono::steady_clock::now();
        const uint64_t seed = entry.value("seed", 1u);
        const std::string teach = entry.value("teach", "");
        bool kept = false;
        for (int k = 0; k < candidates && !kept; ++k) {
            level_gen::GenParams params;
            // The candidate number is mixed into the recipe's seed, so each try gets its own seed
            // and a later run walks through the same sequence of seeds.
            params.seed = level_gen::MixSeed(seed, static_cast<uint64_t>(k));
            params.isHardLevel = IsMarkedHard(*tier);
            // Cleared so that the level has just the recipe's parts, in their order. The entry is
            // const, so operator[] can't add a missing key: each generated entry must carry
            // "parts".
            params.parts.clear();
            for (const json& part : entry["parts"]) params.parts.push_back(PartOf(part));
            level_gen::GeneratedLevel level = level_gen::GenerateLevel(params);
            if (!level.ok) continue;
            // One part outside the band rejects the whole level, and the && then spares the
            // remaining parts the measuring.
            bool inBand = true;
            for (const auto& part : level.parts)
                inBand =
                    inBand && InBand(*tier, MeasureFigures(part.puzzle, part.start, level_table::TableFigureOptions()));
            if (!inBand) continue;
            std::optional<Pos> tap;
            if (!teach.empty()) {
                // The tap is looked for in the first part only, which is also the part that gets
                // the tutorial keys below. A level in the band without such a tap is dropped and
                // the next candidate tried.
                tap = TeachingTap(level.parts[0].puzzle, level.parts[0].start, teach);
                if (!tap) continue;
            }
            // Keeps the low 31 bits, so the seed in the file fits a signed 32-bit integer:
            // 0x180000005 becomes 5. It has to happen before LevelJson reads the level.
            level.seed = static_cast<uint32_t>(level.seed) & 0x7fffffffu;
            ordered_json file = level_gen::LevelJson(level);
            // ordered_json writes keys in the order they were added, so the object is built anew
            // to put the tier between seed and parts. Only seed and parts are carried over from
            // file.
            ordered_json out;
            out["seed"] = file["seed"];
            out["tier"] = TierName(*tier);
            if (IsMarkedHard(*tier)) out["isHardLevel"] = true;
            out["parts"] = file["parts"];
            if (tap) {
                // part refers into out, so the assignment at the end replaces the first part in
                // place. The tutorial keys are added first and the part's own keys after them; a
                // tap on (2, 0) is written as [2, 0].
                ordered_json& part = out["parts"][0];
                ordered_json taught;
                taught["tutorialPrefab"] = "TutorialHand";
                taught["tutorialTap"] = {tap->x, tap->y};
                taught["tutorialHint"] = entry.value("hint", "");
                for (auto it = part.begin(); it != part.end(); ++it) taught[it.key()] = it.value();
                part = taught;
            }
            const std::string path = assets + "/levels/" + name + ".json";
            std::ostringstream text;
            text << "// " << entry.value("about", name)
                 << "\n// Made by level-curve (tools/level_curve) from curve.json, candidate " << k << ".\n"
                 << out.dump(2) << "\n";
            // A failed write ends the run at once: level files written before it stay, and
            // main.json is not rewritten.
            if (!WriteAll(path, text.str())) {
                std::fprintf(stderr, "level-curve: cannot write %s\n", path.c_str());
                return 2;
            }
            // Counted from before the first candidate, so the time includes the rejected ones.
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            std::printf("%s: %s, candidate %d, %.0f ms\n", name.c_str(), std::string(TierName(*tier)).c_str(), k, ms);
            kept = true;
        }
        // Nothing was written for this entry, so a level file from an earlier run stays as it was,
        // and its name is still in the list.
        if (!kept) {
            std::printf("%s: no candidate of %d fits %s\n", name.c_str(), candidates,
                        std::string(TierName(*tier)).c_str());
            ++failed;
        }
    }
    // Reached even when some entries failed, so main.json may be new although the exit code is 1.
    if (only.empty()) {
        const std::string path = assets + "/containers/main.json";
        if (!WriteAll(path,
                      "// The main levels in play order (written by level-curve from tools/level_curve/curve.json).\n" +
                          ordered_json{{"levels", mainList}}.dump(2) + "\n")) {
            std::fprintf(stderr, "level-curve: cannot write %s\n", path.c_str());
            return 2;
        }
    }
    return failed > 0 ? 1 : 0;
}
