// What the board does after every tap, on the game's own scene (characters with their looks, as
// the game builds them): the walkability of every node worked out again, and readiness, next to
// a plain breadth-first flood and to what readiness used to be (one path search, smoothed, per
// stack). Boards of 7x9, 30x30 and 50x50 cells, every cell holding a two-character stack except
// one gap in the front row: the front row and the stack behind the gap can leave, the others not.
// Also the wall shaping of a board ringed with walls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <queue>
#include <vector>

#include "framework/grid/GridCell.h"
#include "framework/pathfinding/Pathfinding.h"
#include "game/StackCharacter.h"
#include "game/StackGridCell.h"
#include "game/StackGridManager.h"
#include "game/StackManager.h"
#include "game/WallObstacle.h"
#include "support/BenchGame.h"

namespace {

using engine::Int2;

struct Board {
    // Two characters a cell where a part may hold that many (4,096 at most), one otherwise.
    Board(int width, int height, bool walls)
        : game(bench::FullBoardLevel(width, height, width * height * 2 <= 4096 ? 2 : 1, true, walls)) {
        started = game.Start();
        grid = game.Built() ? game.Game().Grid() : nullptr;
    }
    bool Ready(benchmark::State& state) {
        if (started && grid) return true;
        state.SkipWithError("the board did not come to rest");
        return false;
    }
    int ReadyStacks() const {
        int ready = 0;
        for (_LMR::GridCell* cell : grid->Cells()) {
            auto* stack = dynamic_cast<StackGridCell*>(cell);
            if (!stack->Entities().empty() && static_cast<StackCharacter*>(stack->Entities()[0])->IsReady()) ++ready;
        }
        return ready;
    }
    // The board position of the node under the exit.
    Int2 ExitCell() const {
        int x = 0, y = 0;
        grid->GetPathfinding()->GetGrid().GetXY(StackManager::Instance()->MainWayPointPosition(), x, y);
        return {x - 1, y - 1};
    }
    void Counters(benchmark::State& state) const {
        state.counters["stacks"] = static_cast<double>(grid->Cells().size() - 1);
        state.counters["ready"] = ReadyStacks();
    }

    bench::BenchGame game;
    bool started = false;
    StackGridManager* grid = nullptr;
};

void BlockedCells(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
    if (!board.Ready(state)) return;
    for (auto _ : state) board.grid->UpdateAllBlockCells();
    board.Counters(state);
}

// Readiness as the game runs it after a tap. "changed": the exit's node is blocked and freed by
// turns, so every ready stack changes its answer each time (more than any tap changes).
void Readiness(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
    if (!board.Ready(state)) return;
    const bool changed = state.range(2) != 0;
    const Int2 exit = board.ExitCell();
    bool open = true;
    for (auto _ : state) {
        if (changed) {
            open = !open;
            board.grid->SetCellWalkableTo(exit, open);
        }
        board.grid->DefineReadyCharacters();
    }
    board.grid->SetCellWalkableTo(exit, true);
    board.grid->DefineReadyCharacters();
    board.Counters(state);
}

// The reference: one smoothed path search per stack, as readiness was worked out before.
void ReferenceOneSearchPerStack(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
    if (!board.Ready(state)) return;
    std::vector<_LMR::GridEntity*> upper;
    for (auto _ : state) {
        for (_LMR::GridCell* cell : board.grid->Cells()) {
            const auto* stackCell = dynamic_cast<const StackGridCell*>(cell);
            const StackGridCell::EntityList* stack = nullptr;
            if (stackCell == nullptr || !stackCell->TryGetEntities(stack)) continue;
            auto* bottom = dynamic_cast<StackCharacter*>(stack->front());
            if (bottom == nullptr) continue;
            upper.assign(stack->begin() + 1, stack->end());
            bottom->CheckReady(upper);
        }
    }
    board.Counters(state);
}

// The reference: readiness the plain way with one flood: a textbook breadth-first search from the
// exit over the same nodes (fresh containers each time), then each cell's answer read off it.
void ReferencePlainBfs(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
    if (!board.Ready(state)) return;
    const _LMR::PathfindingGrid& grid = board.grid->GetPathfinding()->GetGrid();
    const Int2 exit = board.ExitCell() + Int2(1, 1);
    const int width = grid.GetWidth(), height = grid.GetHeight();
    const Int2 steps[] = {Int2(1, 0), Int2(-1, 0), Int2(0, 1), Int2(0, -1)};
    int ready = 0;
    for (auto _ : state) {
        std::vector<char> reached(static_cast<size_t>(width * height), 0);
        std::queue<Int2> queue;
        if (grid.GetGridObject(exit.x, exit.y)->isWalkable) {
            reached[static_cast<size_t>(exit.x + exit.y * width)] = 1;
            queue.push(exit);
        }
        while (!queue.empty()) {
            const Int2 p = queue.front();
            queue.pop();
            for (const Int2 step : steps) {
                const _LMR::PathNode* node = grid.GetGridObject(p.x + step.x, p.y + step.y);
                if (node == nullptr || !node->isWalkable) continue;
                char& seen = reached[static_cast<size_t>(node->x + node->y * width)];
                if (seen) continue;
                seen = 1;
                queue.push(Int2(node->x, node->y));
            }
        }
        // A board cell can leave when its node or a node next to it was reached.
        std::vector<char> answers(board.grid->Cells().size(), 0);
        for (int y = 1; y < height - 1; ++y)
            for (int x = 1; x < width - 1; ++x) {
                bool can = reached[static_cast<size_t>(x + y * width)] != 0;
                for (const Int2 step : steps)
                    can = can || reached[static_cast<size_t>(x + step.x + (y + step.y) * width)];
                answers[static_cast<size_t>(x - 1 + (y - 1) * (width - 2))] = can;
            }
        ready = static_cast<int>(std::count(answers.begin(), answers.end(), 1));
        benchmark::DoNotOptimize(answers.data());
    }
    state.counters["ready"] = ready;
}

void WallShapes(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
    if (!board.Ready(state)) return;
    for (auto _ : state) board.grid->UpdateWallModels();
    int walls = 0;
    for (_LMR::GridCell* cell : board.grid->Cells()) {
        _LMR::GridEntity* entity = nullptr;
        walls += cell->TryGetEntity(entity) && dynamic_cast<WallObstacle*>(entity) ? 1 : 0;
    }
    state.counters["walls"] = walls;
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h"});
    for (int size : {9, 30, 50}) b->Args({size == 9 ? 7 : size, size});
}
void SizesChanged(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h", "changed"});
    for (int changed : {0, 1})
        for (int size : {9, 30, 50}) b->Args({size == 9 ? 7 : size, size, changed});
}

}  // namespace

BENCHMARK(BlockedCells)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(Readiness)->Apply(SizesChanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReferencePlainBfs)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReferenceOneSearchPerStack)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(WallShapes)->Args({7, 9})->Args({30, 30})->Unit(benchmark::kMicrosecond);
