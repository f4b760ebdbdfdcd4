// level-solver: finds a winning tap list for levels of assets/, or shows that none exists.
//
//   level-solver Level3                 one line per part: "Level3: 1,0 0,0 2,0 ..."
//   level-solver --all --json           every level of the main and procedural containers, as the
//                                       tests/scenario/data/solutions.json object
//   level-solver Level7 --verify "1,0 2,0" --verify "0,0"
//                                       replays one tap list per part instead of searching
//   level-solver Level10 --random-plays 1000
//                                       also prints how often tapping ready stacks at random wins
//   level-solver --all --figures        the difficulty figures of every part, one line each
//
// Exit code 0 when every part asked for is solved (or every replay wins), 1 when one is not,
// 2 for bad arguments or assets that do not load.
#include <cstdio>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "framework/data/LevelData.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/level/assets/AssetLoader.h"
#include "game/rules/PuzzleFigures.h"
#include "game/rules/PuzzleFromLevel.h"
#include "game/rules/PuzzleSolver.h"

using namespace stack_rules;

namespace {

// One run's command line; main fills it through CLI11 and RunPart only reads it, so each part is
// treated by the same settings.
struct Settings {
    // The default folder is fixed at compile time by the SP_ASSETS_DIR macro; --assets replaces
    // it.
    std::string assets = SP_ASSETS_DIR;
    int exitColumn = -1;
    int slots = 7;
    // Taken from a default SolveOptions, so the tool's limit follows the solver's when that one
    // changes.
    size_t maxStates = SolveOptions{}.maxStates;
    bool acceptHeld = false;
    bool allowHidden = false;
    bool all = false;
    bool json = false;
    bool stats = false;
    bool trace = false;
    int plays = 0;
    bool figures = false;
    uint64_t seed = 1;
    std::vector<std::string> levels;
    std::vector<std::string> verify;
};

// The default case covers Playing: a replay whose list ran out, or stopped at a refused tap,
// before the part was decided.
const char* Describe(Outcome outcome) {
    switch (outcome) {
        case Outcome::Won:
            return "won";
        case Outcome::Lost:
            return "lost";
        default:
            return "unfinished";
    }
}

// Solves or replays one part; prints its line; returns whether it ends in a win.
bool RunPart(const Settings& settings, const std::string& label, const _LMR::GridLevelPartData& part,
             const std::vector<Pos>* replay, nlohmann::json& solution) {
    // The puzzle and its start position live in build for the whole call; the solver keeps only a
    // reference to the puzzle, so build must outlive it.
    const PuzzleBuild build = BuildPuzzle(part, settings.exitColumn, settings.slots);
    for (const std::string& note : build.notes) std::fprintf(stderr, "%s: note: %s\n", label.c_str(), note.c_str());
    if (!build.Usable()) {
        for (const std::string& problem : build.problems)
            std::fprintf(stderr, "%s: cannot model: %s\n", label.c_str(), problem.c_str());
        // solution is still null on this path, and the part counts as not won.
        return false;
    }

    // A null pointer means search. A non-null one means replay, even when its list is empty.
    if (replay != nullptr) {
        if (settings.trace) {
            PuzzleState state = build.start;
            // The trace taps its own copy of the start, leaving build.start untouched for the
            // Replay below. Tap sits in the loop condition, so the first refused tap ends the
            // trace without printing a row.
            for (size_t i = 0; i < replay->size() && Tap(build.puzzle, state, (*replay)[i]); ++i) {
                std::string row;
                for (const TypeId t : state.row) row += (row.empty() ? "" : " ") + build.puzzle.typeNames[t];
                std::printf("%s: tap %zu (%d,%d): row [%s]\n", label.c_str(), i + 1, (*replay)[i].x, (*replay)[i].y,
                            row.c_str());
            }
        }
        const ReplayResult result = Replay(build.puzzle, build.start, *replay);
        const std::string held = DescribeHeld(build.puzzle, result.end);
        // Replay stops either at a refused tap or at the end of the part, so at most one of the
        // two fields is set. With ten taps, refusedTap 3 gives 3 played (indices 0 to 2), and
        // tapsAfterEnd 2 gives 10 - 2 = 8.
        const size_t played =
            result.refusedTap >= 0 ? size_t(result.refusedTap) : replay->size() - size_t(result.tapsAfterEnd);
        const bool heldWin = result.end.outcome == Outcome::Won && !held.empty();
        // The joined string is a temporary that lasts until printf returns, so its c_str() may be
        // passed here but not kept in a variable.
        std::printf("%s: %s after %zu taps", label.c_str(),
                    heldWin ? ("won, but " + held).c_str() : Describe(result.end.outcome), played);
        if (result.refusedTap >= 0) {
            const Pos refused = (*replay)[size_t(result.refusedTap)];
            // Indices count from 0 and printed taps from 1, as in the trace, so refusedTap 0
            // prints as tap 1.
            std::printf("; tap %d (%d,%d) sends nothing", result.refusedTap + 1, refused.x, refused.y);
        }
        if (result.tapsAfterEnd > 0) std::printf("; %d taps after the end", result.tapsAfterEnd);
        // Replay notes the first hidden tap and plays on, so this can appear along with any
        // outcome. It fails the replay unless --allow-hidden is given.
        if (result.hiddenTap >= 0) {
            const Pos hidden = (*replay)[size_t(result.hiddenTap)];
            std::printf("; tap %d (%d,%d) aims at a stack hidden behind a taller one", result.hiddenTap + 1, hidden.x,
                        hidden.y);
        }
        std::printf("\n");
        // The game counts a win with characters still shut in a box or pipe as a win.
        return result.end.outcome == Outcome::Won && result.refusedTap < 0 && result.tapsAfterEnd == 0 &&
               (settings.allowHidden || result.hiddenTap < 0);
    }

    // Figures take the place of the search: this branch returns before the solver runs, so
    // solution stays null and the --stats and --random-plays output below is not reached.
    if (settings.figures) {
        const Figures f = MeasureFigures(build.puzzle, build.start, {.seed = settings.seed});
        std::printf(
            "%s: R0 %.1f%% R1 %.1f%% G1 %.1f%% G2 %.1f%% dead-end %.3f%s free %d first %d/%d (%d cells, %zu "
            "positions)\n",
            label.c_str(), 100 * f.r0, 100 * f.r1, 100 * f.g1, 100 * f.g2, f.deadEnd,
            f.deadEndExact ? "" : " (sampled)", f.fewestFreeSlots, f.winningFirstMoves, f.firstMoves, f.stackCells,
            f.positions);
        return f.winnable;
    }

    // The solver speaks of stacks in view and the command line of hidden ones, hence the negation.
    SolveOptions options{.maxStates = settings.maxStates,
                         .acceptHeldCharacters = settings.acceptHeld,
                         .onlyStacksInView = !settings.allowHidden};
    SolveResult result = PuzzleSolver(build.puzzle, options).Solve(build.start);
    // No win that releases everything: the game also counts a win that leaves characters shut in.
    std::string held;
    // Only a finished search that found no win is tried again; one that gave up has proved
    // nothing. The second search accepts more positions as wins, so it can succeed where the first
    // could not.
    if (result.status == SolveStatus::Unwinnable && !options.acceptHeldCharacters) {
        options.acceptHeldCharacters = true;
        SolveResult lenient = PuzzleSolver(build.puzzle, options).Solve(build.start);
        if (lenient.status == SolveStatus::Solved) {
            // A SolveResult carries taps but no final position, so the taps are replayed to learn
            // who is still shut in. This has to happen before lenient is moved from on the next
            // line.
            held = DescribeHeld(build.puzzle, Replay(build.puzzle, build.start, lenient.taps).end);
            result = std::move(lenient);
        }
    }
    // After a successful second search this is that search's count alone, not the sum of both.
    if (settings.stats) std::fprintf(stderr, "%s: %zu positions examined\n", label.c_str(), result.statesExamined);
    if (settings.plays > 0) {
        // Each WinRate call seeds its own generator, so the three shares don't depend on the order
        // in which the arguments are evaluated, and the same seed repeats them.
        std::fprintf(
            stderr, "%s: of %d plays, %.0f%% win tapping at random, %.0f%% looking one tap ahead, %.0f%% two\n",
            label.c_str(), settings.plays, 100.0 * WinRate(build.puzzle, build.start, 0, settings.plays, settings.seed),
            100.0 * WinRate(build.puzzle, build.start, 1, settings.plays, settings.seed),
            100.0 * WinRate(build.puzzle, build.start, 2, settings.plays, settings.seed));
    }
    switch (result.status) {
        case SolveStatus::Solved:
            // Set for a win with characters held too, so the JSON contains those taps without the
            // remark about who is held.
            solution = FormatTaps(result.taps);
            if (!held.empty()) {
                // With --json this remark goes to stderr, to keep it out of the object that main
                // prints on stdout.
                std::fprintf(settings.json ? stderr : stdout, "%s: won, but %s: %s\n", label.c_str(), held.c_str(),
                             FormatTaps(result.taps).c_str());
            } else if (!settings.json) {
                std::printf("%s: %s\n", label.c_str(), FormatTaps(result.taps).c_str());
            }
            return true;
        case SolveStatus::Unwinnable:
            std::printf("%s: unwinnable\n", label.c_str());
            return false;
        case SolveStatus::GaveUp:
            std::printf("%s: gave up after %zu positions (raise --max-states)\n", label.c_str(), result.statesExamined);
            return false;
    }
    // Reached only if status held a value outside the three enumerators.
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    CLI::App cli{"Finds a winning tap list for Stack Parade levels, or shows that a level cannot be won."};
    cli.add_option("levels", settings.levels, "Level asset names (file stems of assets/levels/)");
    cli.add_flag("--all", settings.all, "Every level of the main and procedural containers, in play order");
    cli.add_option("--assets", settings.assets, "The asset folder")->capture_default_str();
    cli.add_option("--exit-column", settings.exitColumn,
                   "Column of the exit on the front border row (default: centre)");
    // CLI11 rejects a value outside 1 to 64 while parsing, so BuildPuzzle gets a row of at least
    // one slot.
    cli.add_option("--slots", settings.slots, "Slots in the row")->capture_default_str()->check(CLI::Range(1, 64));
    cli.add_option("--max-states", settings.maxStates, "Positions to examine per part before giving up")
        ->capture_default_str();
    cli.add_flag("--accept-held", settings.acceptHeld,
                 "Accept wins that leave characters in boxes or pipes (the game calls those wins too)");
    cli.add_flag("--allow-hidden", settings.allowHidden,
                 "Also tap stacks hidden from the camera behind taller stacks in front of them");
    cli.add_option("--verify", settings.verify, "Replay this tap list instead of searching; once per part");
    cli.add_flag("--trace", settings.trace, "With --verify: print the row after every tap");
    cli.add_flag("--json", settings.json, "Print the solutions as one JSON object");
    cli.add_flag("--stats", settings.stats, "Print how many positions each search examined");
    cli.add_option("--random-plays", settings.plays,
                   "Also play each part N times at random, looking one and two "
                   "taps ahead, and print the share of wins (how forgiving it is)");
    cli.add_flag("--figures", settings.figures,
                 "Print each part's difficulty figures instead of a solution: R0, R1, G1, G2, dead-end share, "
                 "fewest free slots on the best line, winning first taps");
    cli.add_option("--seed", settings.seed, "Seed of the random plays behind the figures")->capture_default_str();
    // The macro returns from main itself on --help or a parse error, so nothing below runs with
    // half-read settings.
    CLI11_PARSE(cli, argc, argv);

    engine::Log::SetConsoleEnabled(false);
    std::vector<std::string> loadErrors;
    // While the folder loads, each message above or below Info level is copied into loadErrors.
    // The sink holds a reference to that vector, so it is removed as soon as loading ends.
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view text) {
        if (level != engine::LogLevel::Info) loadErrors.emplace_back(text);
    });
    _LMR::AssetDatabase database;
    const _LMR::AssetLoadReport report = _LMR::AssetLoader::LoadFolder(settings.assets, database);
    engine::Log::RemoveSink(sink);
    for (const std::string& line : loadErrors) std::fprintf(stderr, "%s\n", line.c_str());
    // Collected messages alone don't stop the run; the loader's own error count decides.
    if (report.errors > 0) {
        std::fprintf(stderr, "level-solver: %s has %d asset errors\n", settings.assets.c_str(), report.errors);
        return 2;
    }

    // Plain pointers obtained through database, which is declared earlier and so outlives them.
    std::vector<const _LMR::LevelData*> levels;
    if (settings.all) {
        for (const char* name : {"main", "procedural"}) {
            if (const _LMR::LevelDataContainer* container = database.FindContainer(name)) {
                for (const _LMR::LevelData* level : container->LevelDatas()) {
                    // A level listed twice keeps its first place: main A, B and procedural B, C
                    // give A, B, C. The search is linear, and null entries are skipped.
                    if (level != nullptr && std::find(levels.begin(), levels.end(), level) == levels.end())
                        levels.push_back(level);
                }
            }
        }
    }
    // Named levels follow those of --all and are not checked for repeats. An unknown name ends the
    // run before any part is solved.
    for (const std::string& name : settings.levels) {
        const _LMR::GridLevelData* level = database.FindLevel(name);
        if (level == nullptr) {
            std::fprintf(stderr, "level-solver: no level '%s' in %s/levels\n", name.c_str(), settings.assets.c_str());
            return 2;
        }
        levels.push_back(level);
    }
    if (levels.empty()) {
        std::fprintf(stderr, "level-solver: name a level or give --all\n");
        return 2;
    }
    // This check is what makes replays[i] in the part loop valid: one level, with exactly as many
    // tap lists as parts.
    if (!settings.verify.empty() && (levels.size() != 1 || settings.verify.size() != levels[0]->LevelParts().size())) {
        std::fprintf(stderr, "level-solver: --verify takes one level and one tap list per part\n");
        return 2;
    }
    std::vector<std::vector<Pos>> replays(settings.verify.size());
    // Every list is parsed before the first replay, so a malformed one ends the run with no
    // results printed.
    for (size_t i = 0; i < settings.verify.size(); ++i) {
        if (!ParseTaps(settings.verify[i], replays[i])) {
            std::fprintf(stderr, "level-solver: --verify '%s' is not a tap list \"x,y x,y ...\"\n",
                         settings.verify[i].c_str());
            return 2;
        }
    }

    bool allWon = true;
    // The ordered variant keeps keys in insertion order, so levels print in the order they were
    // run; plain json would sort them by name.
    nlohmann::ordered_json solutions = nlohmann::ordered_json::object();
    for (const _LMR::LevelData* level : levels) {
        const auto parts = level->LevelParts();
        nlohmann::json perPart = nlohmann::json::array();
        for (size_t i = 0; i < parts.size(); ++i) {
            // The cast gives null for a part of another kind, which is reported and counts as not
            // won.
            const auto* grid = dynamic_cast<const _LMR::GridLevelPartData*>(parts[i]);
            // Part numbers count from 0 and appear only when there are several: "Level3" alone,
            // but "Level3[0]" and "Level3[1]" for two parts.
            const std::string label = parts.size() == 1 ? level->Name() : fmt::format("{}[{}]", level->Name(), i);
            nlohmann::json solution;
            if (grid == nullptr) {
                std::fprintf(stderr, "%s: not a grid part\n", label.c_str());
                allWon = false;
                continue;
            }
            const std::vector<Pos>* replay = replays.empty() ? nullptr : &replays[i];
            // RunPart stands on the left of && so that it runs even after an earlier failure; the
            // other way round, the first lost part would silence all later ones.
            allWon = RunPart(settings, label, *grid, replay, solution) && allWon;
            // A part that ran without yielding a solution adds null here.
            perPart.push_back(solution);
        }
        if (parts.empty()) {
            std::printf("%s: no parts\n", level->Name().c_str());
            allWon = false;
        }
        // A single entry is stored bare and several as an array: "1,0 2,0" against ["1,0 2,0",
        // "0,0"].
        solutions[level->Name()] = perPart.size() == 1 ? perPart[0] : perPart;
    }
    if (settings.json) std::printf("%s\n", solutions.dump(2).c_str());
    return allWon ? 0 : 1;
}
