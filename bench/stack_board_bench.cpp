// What the board does after every tap: the walkability of every node worked out again, then
// every stack's bottom character searching its way out (a smoothed path each). Boards of 5x5,
// 7x9 and 9x12 cells, every cell holding a two-character stack except one gap in the front row:
// the front row and the stack behind the gap find a path, the others search in vain. Also the
// wall shaping of a board ringed with walls.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/pool/ObjectPool.h"
#include "framework/data/GameSettings.h"
#include "framework/data/GridEntityType.h"
#include "framework/data/GridLevelPartData.h"
#include "game/StackCharacter.h"
#include "game/StackGridCell.h"
#include "game/StackGridLevelController.h"
#include "game/StackGridManager.h"
#include "game/StackManager.h"
#include "game/WallObstacle.h"
#include "game/WallPieces.h"

namespace {

using engine::GameObject;
using engine::Int2;
using engine::Vec3;

struct Board {
    Board(int width, int height, bool walls) {
        engine::ResetProcessState();
        engine::Log::SetConsoleEnabled(false);
        scene.MakeCurrent();
        cellPrefab = {"Cell", [](engine::Scene& s) {
                          GameObject* o = s.CreateObject("Cell");
                          o->AddComponent<StackGridCell>();
                          return o;
                      }};
        characterPrefab = {"Character", [this](engine::Scene& s) {
                               GameObject* o = s.CreateObject("Character");
                               o->AddComponent<engine::BoxCollider>(Vec3(0.0f, 0.5f, 0.0f), Vec3(1.0f));
                               o->AddComponent<StackCharacter>()->SetGameSettings(&settings);
                               return o;
                           }};
        wallPrefab = {"Wall", [this](engine::Scene& s) {
                          GameObject* o = s.CreateObject("Wall");
                          auto* wall = o->AddComponent<WallObstacle>();
                          wall->wallSettings = &wallSettings;
                          wall->subWallParent = s.CreateObject("SubWalls", &o->transform());
                          return o;
                      }};
        for (SubWallType kind : kAllSubWallTypes) {
            pieces.push_back(std::make_unique<engine::Prefab>(WallPieces::MakePrefab(kind, WallPieceLook{})));
            wallSettings.typeToPrefab.emplace(kind, pieces.back().get());
        }
        using M = VerticalHorizontalDiagonal;
        wallSettings.maskToType = {{M::None, SubWallType::Corner},       {M::Diagonal, SubWallType::Corner},
                                   {M::Vertical, SubWallType::Vertical}, {M::VerticalDiagonal, SubWallType::Vertical},
                                   {M::Horizontal, SubWallType::Horizontal},
                                   {M::HorizontalDiagonal, SubWallType::Horizontal},
                                   {M::VerticalHorizontal, SubWallType::Inner},
                                   {M::VerticalHorizontalDiagonal, SubWallType::Full}};
        red.type = "Red";
        red.prefab = &characterPrefab;
        wall.type = "Wall";
        wall.prefab = &wallPrefab;

        grid = scene.CreateObject("Grid")->AddComponent<StackGridManager>();
        grid->gridCellPrefab = &cellPrefab;
        grid->gridCellSize = 1;
        GameObject* exit = scene.CreateObject("Exit");
        scene.CreateObject("StackManager")->AddComponent<StackManager>()->SetMainWayPoint(exit);
        controller = scene.CreateObject("LevelController")->AddComponent<StackGridLevelController>();
        controller->gridManager = grid;
        scene.Begin();

        part.width = width;
        part.height = height;
        grid->Initialize(&part);
        exit->transform().SetPosition(Vec3(static_cast<float>(width / 2) - (width - 1) * 0.5f, 0.0f,
                                           -1.0f - (height - 1) * 0.5f));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool ring = x == 0 || y == height - 1 || x == width - 1;
                if (walls && ring) {
                    controller->SpawnEntity(&wall, Int2(x, y));
                } else if (!(y == 0 && x == width / 2)) {
                    controller->SpawnEntity(&red, Int2(x, y), 0);
                    controller->SpawnEntity(&red, Int2(x, y), 1);
                }
            }
        grid->UpdateAllBlockCells();
        grid->DefineReadyCharacters();
    }
    ~Board() { engine::ResetProcessState(); }

    int ReadyStacks() const {
        int ready = 0;
        for (_LMR::GridCell* cell : grid->Cells()) {
            auto* stack = dynamic_cast<StackGridCell*>(cell);
            if (!stack->Entities().empty() && static_cast<StackCharacter*>(stack->Entities()[0])->IsReady()) ++ready;
        }
        return ready;
    }

    _LMR::GameSettings settings{"GameSettings"};
    WallSettings wallSettings{"WallSettings"};
    _LMR::GridEntityType red{"Red"}, wall{"Wall"};
    _LMR::GridLevelPartData part{"Bench"};
    engine::Prefab cellPrefab, characterPrefab, wallPrefab;
    std::vector<std::unique_ptr<engine::Prefab>> pieces;
    StackGridManager* grid = nullptr;
    StackGridLevelController* controller = nullptr;
    engine::Scene scene;
};

void BlockedCellsAndReadiness(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
    for (auto _ : state) {
        board.grid->UpdateAllBlockCells();
        board.grid->DefineReadyCharacters();
    }
    state.counters["stacks"] = static_cast<double>(board.controller->Entities().size() / 2);
    state.counters["ready"] = static_cast<double>(board.ReadyStacks());
}

void WallShapes(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
    for (auto _ : state) board.grid->UpdateWallModels();
    int walls = 0;
    for (const auto& e : board.controller->Entities()) walls += dynamic_cast<WallObstacle*>(e.Get()) ? 1 : 0;
    state.counters["walls"] = walls;
}

}  // namespace

BENCHMARK(BlockedCellsAndReadiness)->Args({5, 5})->Args({7, 9})->Args({9, 12})->Unit(benchmark::kMicrosecond);
BENCHMARK(WallShapes)->Args({7, 9})->Args({9, 12})->Unit(benchmark::kMicrosecond);
