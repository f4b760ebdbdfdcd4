// level-gen: generates levels of a difficulty tier, proves each one winnable (the winning line it
// was built around replays on the rules model and the solver wins it too), measures its figures
// and keeps it when they fall in the tier's band.
//
//   level-gen --count 5 --tier hard --seed 7 --out assets/levels --prefix Gen
//
// Prints one line per kept level (name, size, figures, solution) and a last line with the yield
// and the time per kept level. Exit code 0 when --count levels were kept, 1 when the candidates
// ran out first, 2 for bad arguments or a folder that cannot be written.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <CLI/CLI.hpp>

#include "game/levelgen/LevelGenerator.h"
#include "game/levelgen/LevelJson.h"
#include "game/levelgen/TierPresets.h"
#include "game/rules/DifficultyTiers.h"
#include "game/rules/PuzzleFigures.h"
#include "game/rules/PuzzleSolver.h"

using namespace level_gen;
using namespace stack_rules;

namespace {

using Clock = std::chrono::steady_clock;

// Converts to a double, so averages keep their fractions of a millisecond.
double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Sums up the part as it stands before the first tap. The layers figure is the tallest stack on
// the board and at least 1; characters inside boxes and pipes don't count towards it.
std::string Describe(const GeneratedPart& part) {
    int walls = 0, boxes = 0, pipes = 0;
    size_t layers = 1;
    for (size_t c = 0; c < part.start.stacks.size(); ++c) {
        // Each comparison adds 0 or 1. The same index is used for stacks and obstacles, so both
        // must have one entry per cell.
        walls += part.start.obstacles[c] == Obstacle::Wall;
        boxes += part.start.obstacles[c] == Obstacle::Box;
        pipes += part.start.obstacles[c] == Obstacle::Pipe;
        layers = std::max(layers, part.start.stacks[c].size());
    }
    char text[160];
    std::snprintf(text, sizeof text, "%dx%d %zu colours %zu layers %d walls %d boxes %d pipes", part.puzzle.width,
                  part.puzzle.height, part.puzzle.typeNames.size(), layers, walls, boxes, pipes);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    int count = 1;
    std::string tierName = "normal";
    uint64_t seed = 1;
    std::string out;
    std::string prefix = "Gen";
    int maxCandidates = 0;
    bool verbose = false;
    CLI::App cli{"Generates proven Stack Parade levels of a difficulty tier."};
    cli.add_option("--count", count, "Levels to keep")->capture_default_str()->check(CLI::Range(1, 100000));
    cli.add_option("--tier", tierName, "tutorial, easy, normal, hard or very-hard")->capture_default_str();
    cli.add_option("--seed", seed, "Seed of the first candidate; the same seed writes the same levels")
        ->capture_default_str();
    cli.add_option("--out", out, "Folder to write the levels to (none: only print them)");
    cli.add_option("--prefix", prefix, "Level names: prefix, tier and a number")->capture_default_str();
    cli.add_option("--max-candidates", maxCandidates, "Candidates to try before giving up (default 200 per level)");
    cli.add_flag("--verbose", verbose, "Also print why each candidate was not kept (on stderr)");
    CLI11_PARSE(cli, argc, argv);

    // Checked before the folder is made, so a mistyped tier leaves nothing behind on disk.
    const std::optional<Tier> tier = ParseTier(tierName);
    if (!tier) {
        std::fprintf(stderr, "level-gen: unknown tier '%s' (tutorial, easy, normal, hard, very-hard)\n",
                     tierName.c_str());
        return 2;
    }
    if (!out.empty()) {
        std::error_code error;
        // With the error_code overload a failure is reported here instead of thrown, and a folder
        // that already exists is no error.
        std::filesystem::create_directories(out, error);
        if (error) {
            std::fprintf(stderr, "level-gen: cannot make %s: %s\n", out.c_str(), error.message().c_str());
            return 2;
        }
    }
    // Zero, the default, and negative values mean 200 per level: --count 5 tries up to 1000. The
    // range check on --count keeps the product at 20,000,000 or less, well inside an int.
    if (maxCandidates <= 0) maxCandidates = 200 * count;

    int kept = 0, candidates = 0, proven = 0;
    Clock::duration generating{}, measuring{};
    // The step also runs after each continue, so candidates is both the number mixed into the seed
    // and the total tried, rejected ones included.
    for (; candidates < maxCandidates && kept < count; ++candidates) {
        const uint64_t candidateSeed = MixSeed(seed, static_cast<uint64_t>(candidates));
        const Clock::time_point t0 = Clock::now();
        const GeneratedLevel level = GenerateLevel(PresetFor(*tier, candidateSeed));
        const Clock::time_point t1 = Clock::now();
        // Added before the ok check, so the time of failed candidates is spread over the proven
        // ones in the last line.
        generating += t1 - t0;
        if (!level.ok) {
            if (verbose) std::fprintf(stderr, "candidate %d: %s\n", candidates, level.problem.c_str());
            continue;
        }
        // Counts levels the generator reported ok, before their figures are known, so proven can
        // be larger than kept.
        ++proven;
        bool inBand = true;
        std::string figures;
        for (const GeneratedPart& part : level.parts) {
            const Figures f = MeasureFigures(part.puzzle, part.start);
            inBand = inBand && InBand(*tier, f);
            char text[200];
            std::snprintf(text, sizeof text,
                          " [R0 %.1f%% R1 %.1f%% G1 %.1f%% G2 %.1f%% dead-end %.3f free %d first %d/%d]", 100 * f.r0,
                          100 * f.r1, 100 * f.g1, 100 * f.g2, f.deadEnd, f.fewestFreeSlots, f.winningFirstMoves,
                          f.firstMoves);
            // Added before the break, so the verbose message ends with the figures of the part
            // that missed the band. Parts after it are not measured.
            figures += text;
            if (!inBand) break;
        }
        // Must come before the band check's continue, or the measuring time of rejected levels
        // would be lost from the cost per kept level.
        measuring += Clock::now() - t1;
        if (!inBand) {
            if (verbose) std::fprintf(stderr, "candidate %d: out of the band:%s\n", candidates, figures.c_str());
            continue;
        }

        ++kept;
        // Numbered by kept levels, not by candidates, so the names run from 1 without gaps; the
        // printed seed tells which candidate it was.
        const std::string name = prefix + std::string(TierName(*tier)) + std::to_string(kept);
        std::string shape, solution;
        for (const GeneratedPart& part : level.parts) {
            // Parts are joined in play order, shapes with " + " and solutions with " | ", so the
            // two lists line up.
            shape += (shape.empty() ? "" : " + ") + Describe(part);
            solution += (solution.empty() ? "" : " | ") + FormatTaps(part.solution);
        }
        std::printf("%s: seed %llu, %s%s: %s\n", name.c_str(), static_cast<unsigned long long>(candidateSeed),
                    shape.c_str(), figures.c_str(), solution.c_str());
        if (!out.empty()) {
            const std::filesystem::path file = std::filesystem::path(out) / (name + ".json");
            std::ofstream stream(file);
            stream << LevelFileText(level, "Generated by level-gen --tier " + std::string(TierName(*tier)) + " (seed " +
                                               std::to_string(candidateSeed) + ")");
            // A stream that failed to open ignores the output and stays failed, so this one test
            // covers both opening and writing. Levels written earlier remain in the folder.
            if (!stream) {
                std::fprintf(stderr, "level-gen: cannot write %s\n", file.string().c_str());
                return 2;
            }
        }
    }
    // Both averages print 0 when there is nothing to divide by. The time per kept level carries
    // the cost of all candidates, so it grows as fewer of them fit the band.
    std::printf(
        "level-gen: %s: kept %d of %d candidates (%d proven); %.1f ms generating and proving per proven "
        "level, %.0f ms per kept level with the figures\n",
        std::string(TierName(*tier)).c_str(), kept, candidates, proven, proven > 0 ? Millis(generating) / proven : 0.0,
        kept > 0 ? (Millis(generating) + Millis(measuring)) / kept : 0.0);
    return kept == count ? 0 : 1;
}
