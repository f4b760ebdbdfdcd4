// What one frame of play costs on the game's own scene, headless (no drawing): a board at rest
// (full boards of 30x30 and 50x50 cells), and the frames of Level 12 played through its winning
// taps. Beside each: the heap allocations per frame, counted by this program's own operator new;
// scripts/bench sets the times beside a 60 Hz frame (16.7 ms).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include <malloc.h>
#include <nlohmann/json.hpp>

#include "support/BenchGame.h"

namespace {
std::atomic<uint64_t> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

std::vector<engine::Int2> SolutionOf(const std::string& level) {
    std::ifstream in(std::string(SP_ASSETS_DIR) + "/../tests/scenario/data/solutions.json");
    std::vector<engine::Int2> taps;
    if (!in) return taps;
    const nlohmann::json solutions = nlohmann::json::parse(in, nullptr, false, true);
    if (!solutions.is_object() || !solutions.contains(level) || !solutions[level].is_string()) return taps;
    std::istringstream cells(solutions[level].get<std::string>());
    std::string cell;
    while (cells >> cell) {
        const size_t comma = cell.find(',');
        taps.push_back({std::stoi(cell.substr(0, comma)), std::stoi(cell.substr(comma + 1))});
    }
    return taps;
}

void Report(benchmark::State& state, uint64_t allocations) {
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// A full board of w x h cells, `layers` high, at rest: every frame idles, breathes and draws nothing.
void SteadyFrame(benchmark::State& state) {
    bench::BenchGame game(bench::FullBoardLevel(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                                static_cast<int>(state.range(2))));
    if (!game.Start()) {
        state.SkipWithError("the board did not come to rest");
        return;
    }
    const uint64_t before = g_allocations.load();
    for (auto _ : state) game.Game().Loop().Step();
    Report(state, g_allocations.load() - before);
}

// Level 12 played through its winning taps, each tap once the game is at rest, again and again
// (a fresh game for every play, built while the clock is stopped).
void Level12Solution(benchmark::State& state) {
    const std::vector<engine::Int2> taps = SolutionOf("Level12");
    std::unique_ptr<bench::BenchGame> game;
    auto begin = [&] {
        game.reset();
        game = std::make_unique<bench::BenchGame>();
        const _LMR::LevelData* level = game->ShippedLevel("Level12");
        if (!level || !game->Start(level)) return false;
        game->Driver().SetTaps(taps);
        return true;
    };
    if (taps.empty() || !begin()) {
        state.SkipWithError("Level12 or its solution is missing");
        return;
    }
    // The game's frames and the bench's tapper (the play driver, which finds where to tap each
    // stack) are counted apart: a player's taps come from the input, not from the driver.
    uint64_t allocations = 0, driverAllocations = 0;
    int plays = 0, wins = 0;
    for (auto _ : state) {
        const uint64_t before = g_allocations.load(std::memory_order_relaxed);
        game->Game().Loop().Step();
        const uint64_t stepped = g_allocations.load(std::memory_order_relaxed);
        game->Driver().AfterFrame();
        allocations += stepped - before;
        driverAllocations += g_allocations.load(std::memory_order_relaxed) - stepped;
        if (game->Driver().Finished() || (game->Driver().ScriptDone() && game->Driver().IsIdle())) {
            state.PauseTiming();
            ++plays;
            wins += game->Driver().Won() ? 1 : 0;
            if (!begin()) state.SkipWithError("Level12 could not be played again");
            state.ResumeTiming();
        }
    }
    Report(state, allocations);
    state.counters["driver allocs/frame"] =
        static_cast<double>(driverAllocations) / static_cast<double>(state.iterations());
    state.counters["plays"] = plays;
    state.counters["wins"] = wins;
}

// Heap memory a loaded board holds per occupied cell: in use after the level came to rest, less
// what the same game holds with an empty board of that size.
void BoardMemoryPerCell(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0)), layers = static_cast<int>(state.range(1));
    auto inUse = [] { return static_cast<double>(mallinfo2().uordblks); };
    double perCell = 0.0;
    for (auto _ : state) {
        double empty = 0.0, full = 0.0;
        {
            // The same size with one triple on it (a level needs something to match): every other
            // code a dot.
            std::string level = bench::FullBoardLevel(side, side, 1, false, false);
            int kept = 0;
            for (char& c : level)
                if (c >= 'A' && c <= 'Z' && ++kept > 3) c = '.';
            bench::BenchGame game(level);
            if (!game.Start()) state.SkipWithError("the empty board did not come to rest");
            empty = inUse();
        }
        {
            bench::BenchGame game(bench::FullBoardLevel(side, side, layers, false, false));
            if (!game.Start()) state.SkipWithError("the full board did not come to rest");
            full = inUse();
        }
        perCell = (full - empty) / (static_cast<double>(side) * side - 3.0);
    }
    state.counters["bytes/cell"] = perCell;
}

}  // namespace

BENCHMARK(BoardMemoryPerCell)
    ->ArgNames({"side", "layers"})
    ->Args({50, 1})
    ->Args({45, 2})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SteadyFrame)
    ->ArgNames({"w", "h", "layers"})
    ->Args({30, 30, 1})
    ->Args({50, 50, 1})
    ->Args({45, 45, 2})
    ->Args({64, 64, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Level12Solution)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
