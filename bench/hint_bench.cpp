// What a hint costs on the player's phone: every shipped level part is played on the rules model
// the way players play it, and at every position met a hint is asked from scratch (no line kept
// from an earlier hint, the cost of a player who left the line). The plays of each part: the
// hint line itself, then players who take the hint's tap 4 times in 5, every other time, and
// never (taps at random among the stacks they see), two plays each with fixed seeds, to the end
// of the part. So the positions are winnable ones all along the way and lost ones after a fatal
// tap, where "no winning tap" must be proven.
//
// Reports, over all positions: the median and the worst time of one hint, the positions examined
// at worst, how many positions there were, how many ran out of positions to examine (NotFound:
// the hint then says nothing), and what a hint that spends its whole budget would take at the
// pace of the longest searches met. Run: build/bench/hint_bench (the bench preset).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/data/GridLevelPartData.h"
#include "framework/data/LevelData.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/level/assets/AssetDatabase.h"
#include "framework/level/assets/AssetLoader.h"
#include "game/rules/PuzzleFigures.h"
#include "game/rules/PuzzleFromLevel.h"
#include "game/rules/PuzzleHints.h"
#include "game/rules/PuzzleRules.h"
#include "game/rules/RulesRandom.h"

namespace {

using namespace stack_rules;

struct Position {
    const Puzzle* puzzle;
    PuzzleState state;
    std::string where;
};

struct Shipped {
    _LMR::AssetDatabase database;
    std::vector<Puzzle> puzzles;
    std::vector<std::string> names;
    std::vector<Position> positions;
};

// One play of a part: at each position the hint's tap with the given chance, else a random tap
// among those a player can make.
void Play(const Puzzle& puzzle, const PuzzleState& start, int hintPercent, uint64_t seed, const std::string& name,
          std::vector<Position>& out) {
    RulesRandom random(seed);
    PuzzleState state = start;
    const HintOptions options;
    while (state.outcome == Outcome::Playing) {
        out.push_back({&puzzle, state, name});
        const std::vector<Pos> taps = PlayerTaps(puzzle, state);
        std::vector<Pos> all = taps.empty() ? ReadyStacks(puzzle, state) : taps;
        if (all.empty()) break;
        Pos tap = all[random.Below(static_cast<uint32_t>(all.size()))];
        if (static_cast<int>(random.Below(100)) < hintPercent) {
            const Hint hint = FindHint(puzzle, state, options);
            if (hint.kind == HintKind::Tap) tap = hint.tap;
        }
        if (!Tap(puzzle, state, tap)) break;
    }
}

Shipped& Levels() {
    static Shipped* shipped = [] {
        engine::Log::SetConsoleEnabled(false);
        auto* s = new Shipped();
        _LMR::AssetLoader::LoadFolder(SP_ASSETS_DIR, s->database);
        for (const char* list : {"main", "procedural"}) {
            const _LMR::LevelDataContainer* container = s->database.FindContainer(list);
            if (container == nullptr) continue;
            for (const _LMR::LevelData* level : container->LevelDatas()) {
                if (level == nullptr) continue;
                for (size_t k = 0; k < level->LevelParts().size(); ++k) {
                    const auto* part = dynamic_cast<const _LMR::GridLevelPartData*>(level->LevelParts()[k]);
                    if (part == nullptr) continue;
                    PuzzleBuild build = BuildPuzzle(*part);
                    if (!build.Usable()) continue;
                    s->puzzles.push_back(std::move(build.puzzle));
                    s->names.push_back(level->Name() + "[" + std::to_string(k) + "]");
                    s->positions.push_back({nullptr, std::move(build.start), s->names.back()});
                }
            }
        }
        // Starts first (puzzle pointers are set once the vector no longer grows), then the plays.
        std::vector<Position> starts = std::move(s->positions);
        s->positions.clear();
        for (size_t i = 0; i < starts.size(); ++i) {
            const Puzzle& puzzle = s->puzzles[i];
            uint64_t seed = 1;
            for (const int percent : {100, 80, 50, 0})
                for (int play = 0; play < (percent == 100 ? 1 : 2); ++play)
                    Play(puzzle, starts[i].state, percent, seed++ + 1000 * i, starts[i].where, s->positions);
        }
        return s;
    }();
    return *shipped;
}

void BM_HintFromScratch(benchmark::State& state) {
    const Shipped& shipped = Levels();
    const HintOptions options;
    std::vector<double> ms(shipped.positions.size());
    size_t worstStates = 0, notFound = 0, noWin = 0;
    double longSearchMs = 0, longSearchStates = 0;
    std::string worstWhere;
    for (auto _ : state) {
        worstStates = notFound = noWin = 0;
        longSearchMs = longSearchStates = 0;
        for (size_t i = 0; i < shipped.positions.size(); ++i) {
            const Position& p = shipped.positions[i];
            const auto begin = std::chrono::steady_clock::now();
            const Hint hint = FindHint(*p.puzzle, p.state, options);
            const auto end = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(hint);
            ms[i] = std::chrono::duration<double, std::milli>(end - begin).count();
            if (hint.statesExamined > worstStates) {
                worstStates = hint.statesExamined;
                worstWhere = p.where;
            }
            // The pace per position examined, over the searches long enough to time.
            if (hint.statesExamined >= 50) {
                longSearchMs += ms[i];
                longSearchStates += static_cast<double>(hint.statesExamined);
            }
            notFound += hint.kind == HintKind::NotFound ? 1 : 0;
            noWin += hint.kind == HintKind::NoWinningTap ? 1 : 0;
        }
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const size_t worstAt = static_cast<size_t>(std::max_element(ms.begin(), ms.end()) - ms.begin());
    state.counters["positions"] = static_cast<double>(ms.size());
    state.counters["median_ms"] = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
    state.counters["p99_ms"] = sorted.empty() ? 0.0 : sorted[sorted.size() * 99 / 100];
    state.counters["worst_ms"] = sorted.empty() ? 0.0 : sorted.back();
    state.counters["worst_states"] = static_cast<double>(worstStates);
    // A hint that spends its whole budget (two searches) at the pace of the long searches.
    const double pace = longSearchStates > 0 ? longSearchMs / longSearchStates : 0.0;
    state.counters["budget_ms"] = pace * 2.0 * static_cast<double>(options.maxStates);
    state.counters["no_winning_tap"] = static_cast<double>(noWin);
    state.counters["not_found"] = static_cast<double>(notFound);
    if (!ms.empty())
        std::fprintf(stderr, "slowest hint: %s (%.2f ms); most positions examined: %s (%zu)\n",
                     shipped.positions[worstAt].where.c_str(), ms[worstAt], worstWhere.c_str(), worstStates);
}
BENCHMARK(BM_HintFromScratch)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
