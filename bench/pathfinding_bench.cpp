// One path search on boards of 7x7, 20x20 and 50x50 nodes, open or cluttered, for the game's
// pathfinder and for the plain list-based version it must agree with.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "framework/pathfinding/Pathfinding.h"
#include "framework/support/ReferencePathfinder.h"

namespace {

struct Board {
    int size = 0;
    std::vector<bool> walkable;  // x + y * size
    engine::Int2 start, end;
};

// Open: every node walkable, from the far left corner to the middle of the front row.
// Cluttered: the ring stays open like the walkway around a real board, about a third of the
// inside is blocked, and the search runs from the middle of the back row to the front.
Board MakeBoard(int size, bool cluttered) {
    Board board;
    board.size = size;
    board.end = {size / 2, 0};
    board.start = cluttered ? engine::Int2(size / 2, size - 2) : engine::Int2(0, size - 1);
    for (unsigned seed = 1;; ++seed) {
        board.walkable.assign(static_cast<size_t>(size * size), true);
        if (cluttered) {
            std::mt19937 rng(seed * 7919u + static_cast<unsigned>(size));
            std::bernoulli_distribution blocked(0.35);
            for (int y = 1; y < size - 1; ++y)
                for (int x = 1; x < size - 1; ++x) board.walkable[static_cast<size_t>(x + y * size)] = !blocked(rng);
            board.walkable[static_cast<size_t>(board.start.x + board.start.y * size)] = true;
        }
        reference::ReferencePathfinder check(size, size);
        for (int i = 0; i < size * size; ++i)
            check.SetWalkable(i % size, i / size, board.walkable[static_cast<size_t>(i)]);
        if (check.FindPath(board.start.x, board.start.y, board.end.x, board.end.y)) return board;
    }
}

void ProductionSearch(benchmark::State& state) {
    const Board board = MakeBoard(static_cast<int>(state.range(0)), state.range(1) != 0);
    _LMR::Pathfinding pathfinding(board.size, board.size, engine::Vec3(0.0f));
    for (int i = 0; i < board.size * board.size; ++i)
        pathfinding.GetNode(i % board.size, i / board.size)->SetIsWalkable(board.walkable[static_cast<size_t>(i)]);
    std::vector<_LMR::PathNode*> path;
    for (auto _ : state) {
        bool found = pathfinding.FindPath(board.start.x, board.start.y, board.end.x, board.end.y, false, path);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["path"] = static_cast<double>(path.size());
}

void ReferenceSearch(benchmark::State& state) {
    const Board board = MakeBoard(static_cast<int>(state.range(0)), state.range(1) != 0);
    reference::ReferencePathfinder pathfinder(board.size, board.size);
    for (int i = 0; i < board.size * board.size; ++i)
        pathfinder.SetWalkable(i % board.size, i / board.size, board.walkable[static_cast<size_t>(i)]);
    size_t length = 0;
    for (auto _ : state) {
        auto path = pathfinder.FindPath(board.start.x, board.start.y, board.end.x, board.end.y);
        length = path ? path->size() : 0;
        benchmark::DoNotOptimize(path);
    }
    state.counters["path"] = static_cast<double>(length);
}

void Boards(benchmark::internal::Benchmark* b) {
    b->ArgNames({"size", "cluttered"});
    for (int cluttered : {0, 1})
        for (int size : {7, 20, 50}) b->Args({size, cluttered});
}

}  // namespace

BENCHMARK(ProductionSearch)->Apply(Boards);
BENCHMARK(ReferenceSearch)->Apply(Boards);
