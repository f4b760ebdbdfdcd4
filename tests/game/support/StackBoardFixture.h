#pragma once
// A small stack-game scene built in code for board tests: the stack grid manager (cells of one
// unit, so cell (x, y) sits on pathfinding node (x + 1, y + 1)), the stack manager with its exit
// waypoint, the stack level controller, the effects manager, and prefabs for characters, boxes,
// pipes, walls and the six wall pieces. Boards are written as text grids, top row first, one code
// per cell: R B G Y characters, X box, P pipe, # wall, . nothing.
//
// Everything runs under the manual clock at 60 frames per second.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/WorldText.h"
#include "framework/data/GameSettings.h"
#include "framework/data/GridEntityType.h"
#include "framework/data/GridLevelData.h"
#include "framework/data/GridLevelPartData.h"
#include "framework/feedback/FxManager.h"
#include "framework/level/LevelLoader.h"
#include "framework/level/assets/JsonReader.h"
#include "framework/pathfinding/Pathfinding.h"
#include "game/BoxObstacle.h"
#include "game/PipeObstacle.h"
#include "game/StackCharacter.h"
#include "game/StackGridCell.h"
#include "game/StackGridLevelController.h"
#include "game/StackGridManager.h"
#include "game/StackManager.h"
#include "game/WallObstacle.h"
#include "game/WallPieces.h"
#include "game/WallSettings.h"

namespace stack_board {

using engine::GameObject;
using engine::Int2;
using engine::Vec3;

// Which characters a box holds, or which groups a pipe releases and where it faces, at a cell
// given by its grid position (row 0 at the front).
struct Contents {
    Int2 cell;
    std::vector<std::string> groups;  // codes, bottom first, separated by spaces
    Int2 direction{0, 0};
};

class StackBoardFixture : public ::testing::Test {
protected:
    static constexpr float kColliderCentreY = 0.5f;

    void SetUp() override {
        engine::ResetProcessState();
        scene.MakeCurrent();
        MakeTypes();
        MakePrefabs();
        MakeManagers();
    }

    void TearDown() override { engine::ResetProcessState(); }

    // ---- Scene ------------------------------------------------------------------------------

    void MakeTypes() {
        for (const char* code : {"R", "B", "G", "Y"})
            AddType(code, fmt::format("Character_{}", code), _LMR::TemplateKind::Plain);
        AddType("X", "Box", _LMR::TemplateKind::Box);
        AddType("P", "Pipe", _LMR::TemplateKind::Pipe);
        AddType("#", "Wall", _LMR::TemplateKind::Plain);
    }

    _LMR::GridEntityType& AddType(const std::string& code, const std::string& prefabName, _LMR::TemplateKind kind) {
        auto type = std::make_unique<_LMR::GridEntityType>(code == "#" ? "Wall" : prefabName);
        type->type = code;
        type->code = code;
        type->prefabName = prefabName;
        type->templateKind = kind;
        _LMR::GridEntityType& added = *type;
        types[code] = std::move(type);
        return added;
    }

    const _LMR::GridEntityType* Type(const std::string& code) const { return types.at(code).get(); }

    void MakePrefabs() {
        cellPrefab = {"Cell", [](engine::Scene& s) {
                          GameObject* o = s.CreateObject("Cell");
                          o->AddComponent<StackGridCell>();
                          return o;
                      }};
        characterPrefab = {"Character", [this](engine::Scene& s) {
                               GameObject* o = s.CreateObject("Character");
                               o->AddComponent<engine::BoxCollider>(Vec3(0.0f, kColliderCentreY, 0.0f), Vec3(1.0f));
                               auto* character = o->AddComponent<StackCharacter>();
                               character->SetGameSettings(&gameSettings);
                               character->SetSpeed(10.0f);
                               return o;
                           }};
        boxPrefab = {"Box", [](engine::Scene& s) {
                         GameObject* o = s.CreateObject("Box");
                         o->AddComponent<BoxObstacle>();
                         return o;
                     }};
        pipePrefab = {"Pipe", [](engine::Scene& s) {
                          GameObject* o = s.CreateObject("Pipe");
                          auto* pipe = o->AddComponent<PipeObstacle>();
                          GameObject* visual = s.CreateObject("PipeModel", &o->transform());
                          GameObject* counter = s.CreateObject("Counter", &o->transform());
                          pipe->SetVisual(visual);
                          pipe->SetText(counter->AddComponent<engine::WorldText>());
                          return o;
                      }};
        wallPrefab = {"Wall", [this](engine::Scene& s) {
                          GameObject* o = s.CreateObject("Wall");
                          auto* wall = o->AddComponent<WallObstacle>();
                          wall->wallSettings = &wallSettings;
                          wall->subWallParent = s.CreateObject("SubWalls", &o->transform());
                          return o;
                      }};
        for (SubWallType kind : kAllSubWallTypes) piecePrefabs[kind] = WallPieces::MakePrefab(kind, WallPieceLook{});
        fxPrefab = {"Fx", [](engine::Scene& s) { return s.CreateObject("Fx"); }};

        // The shipped choice of kinds, one template per kind.
        using M = VerticalHorizontalDiagonal;
        wallSettings.maskToType = {{M::None, SubWallType::Corner},
                                   {M::Diagonal, SubWallType::Corner},
                                   {M::Vertical, SubWallType::Vertical},
                                   {M::VerticalDiagonal, SubWallType::Vertical},
                                   {M::Horizontal, SubWallType::Horizontal},
                                   {M::HorizontalDiagonal, SubWallType::Horizontal},
                                   {M::VerticalHorizontal, SubWallType::Inner},
                                   {M::VerticalHorizontalDiagonal, SubWallType::Full}};
        for (SubWallType kind : kAllSubWallTypes) wallSettings.typeToPrefab.emplace(kind, &piecePrefabs[kind]);
    }

    const engine::Prefab* PrefabNamed(std::string_view name) {
        if (name == "Box") return &boxPrefab;
        if (name == "Pipe") return &pipePrefab;
        if (name == "Wall") return &wallPrefab;
        if (name.rfind("Character_", 0) == 0) return &characterPrefab;
        return nullptr;
    }

    void MakeManagers() {
        GameObject* gridObject = scene.CreateObject("Grid");
        grid = gridObject->AddComponent<StackGridManager>();
        grid->gridCellPrefab = &cellPrefab;
        grid->gridCellSize = 1;

        exit = scene.CreateObject("MainWayPoint");
        stackManager = scene.CreateObject("StackManager")->AddComponent<StackManager>();
        stackManager->SetMainWayPoint(exit);

        controller = scene.CreateObject("LevelController")->AddComponent<StackGridLevelController>();
        controller->gridManager = grid;
        controller->prefabResolver = [this](std::string_view name) { return PrefabNamed(name); };
        controller->SetDespawnDuration(1.0f);

        fx = scene.CreateObject("FxManager")->AddComponent<_LMR::FxManager>();
        fx->StringToFxPrefab().emplace("Box_Explosion", {&fxPrefab, Vec3(0.0f)});
        fx->StringToFxPrefab().emplace("Pipe_Spawn", {&fxPrefab, Vec3(0.0f)});
        scene.Begin();
    }

    // ---- Boards -----------------------------------------------------------------------------

    // A part from text layers (layer 0 first; each layer's rows top first). Every code used
    // spawns; box and pipe contents are added on layer 0.
    std::unique_ptr<_LMR::GridLevelPartData> MakePart(const std::vector<std::vector<std::string>>& layers,
                                                      const std::vector<Contents>& contents = {}) {
        auto part = std::make_unique<_LMR::GridLevelPartData>(fmt::format("Part{}", ++partCount));
        part->height = static_cast<int>(layers.at(0).size());
        part->width = static_cast<int>(_LMR::SplitWords(layers[0][0]).size());
        for (const auto& [code, type] : types) part->gridEntityTypeArray.push_back(type.get());
        for (const auto& rows : layers) {
            _LMR::GridLevelPartLayer layer;
            for (const std::string& row : rows)
                for (const std::string& code : _LMR::SplitWords(row))
                    layer.typeSpawnData.push_back(code == "." ? nullptr : Type(code));
            layer.pendingTypeSpawnData.resize(layer.typeSpawnData.size());
            part->levelLayers.push_back(std::move(layer));
        }
        for (const Contents& c : contents) {
            const size_t index = static_cast<size_t>(c.cell.x + (part->height - 1 - c.cell.y) * part->width);
            _LMR::GridLevelPartLayer::Groups& groups = part->levelLayers[0].pendingTypeSpawnData[index];
            groups.direction = c.direction;
            for (const std::string& group : c.groups) {
                _LMR::GridLevelPartLayer::Group g;
                for (const std::string& code : _LMR::SplitWords(group)) g.entityTypes.push_back(Type(code));
                groups.groups.push_back(std::move(g));
            }
        }
        return part;
    }

    // World position of pathfinding node (nx, ny) for a board of this size (cells of one unit).
    static Vec3 NodeWorld(int width, int height, int nx, int ny) {
        return {static_cast<float>(nx) - (static_cast<float>(width) + 2.0f) * 0.5f + 0.5f, 0.0f,
                static_cast<float>(ny) - (static_cast<float>(height) + 2.0f) * 0.5f + 0.5f};
    }
    // The exit over the front border row, in front of column `column`.
    void PlaceExit(int width, int height, int column) {
        exit->transform().SetPosition(NodeWorld(width, height, column + 1, 0));
    }

    // Plays a level made of these parts (the exit in front of the middle column of the first part).
    void Play(std::vector<std::unique_ptr<_LMR::GridLevelPartData>> parts) {
        auto level = std::make_unique<_LMR::GridLevelData>(fmt::format("Level{}", ++levelCount));
        for (auto& part : parts) level->levelParts.push_back(part.get());
        const auto* first = parts.at(0).get();
        PlaceExit(first->width, first->height, first->width / 2);
        for (auto& part : parts) ownedParts.push_back(std::move(part));
        const _LMR::GridLevelData* played = level.get();
        ownedLevels.push_back(std::move(level));
        _LMR::LevelLoader::OnLoadLevelData.Raise(played);
    }
    void Play(const std::vector<std::vector<std::string>>& layers, const std::vector<Contents>& contents = {}) {
        std::vector<std::unique_ptr<_LMR::GridLevelPartData>> parts;
        parts.push_back(MakePart(layers, contents));
        Play(std::move(parts));
    }

    // ---- Queries ----------------------------------------------------------------------------

    StackGridCell* CellAt(int x, int y) const {
        _LMR::GridCell* cell = nullptr;
        EXPECT_TRUE(grid->TryGetCell(Int2(x, y), cell)) << "no cell at " << x << ", " << y;
        return dynamic_cast<StackGridCell*>(cell);
    }
    std::vector<StackCharacter*> StackAt(int x, int y) const {
        std::vector<StackCharacter*> stack;
        for (_LMR::GridEntity* entity : CellAt(x, y)->Entities())
            stack.push_back(dynamic_cast<StackCharacter*>(entity));
        return stack;
    }
    StackCharacter* BottomAt(int x, int y) const {
        auto stack = StackAt(x, y);
        return stack.empty() ? nullptr : stack.front();
    }
    template <typename T>
    T* ObstacleAt(int x, int y) const {
        _LMR::GridEntity* entity = nullptr;
        CellAt(x, y)->TryGetEntity(entity);
        return dynamic_cast<T*>(entity);
    }
    // Walkability of the node under board position (x, y); -1 and Width / Height reach the ring.
    bool Walkable(int x, int y) const {
        const _LMR::PathNode* node = grid->GetPathfinding()->GetNode(x + 1, y + 1);
        EXPECT_NE(node, nullptr);
        return node != nullptr && node->isWalkable;
    }

    // What a tap on a ready stack does after the characters leave: the obstacles around the
    // emptied cell react (Down, Up, Left, Right), then blocked cells and readiness are redone.
    void SendStack(int x, int y) {
        auto stack = StackAt(x, y);
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) ASSERT_TRUE((*it)->TryToInteract());
        ReactAround(Int2(x, y));
    }
    void ReactAround(Int2 position) {
        for (_LMR::GridCell* neighbour : grid->GetNeighbours(position)) {
            _LMR::GridEntity* entity = nullptr;
            if (!neighbour->TryGetEntity(entity)) continue;
            if (auto* observable = dynamic_cast<IObservable*>(entity)) observable->TryToReact(position);
        }
        grid->UpdateAllBlockCells();
        grid->DefineReadyCharacters();
    }

    std::vector<GameObject*> SpawnedFx() const {
        std::vector<GameObject*> out;
        for (const auto& o : scene.Objects())
            if (!o->IsDestroyed() && o->Name() == "Fx" && !o->IsInPool()) out.push_back(o.get());
        return out;
    }

    _LMR::GameSettings gameSettings{"GameSettings"};
    WallSettings wallSettings{"WallSettings"};
    std::map<std::string, std::unique_ptr<_LMR::GridEntityType>> types;
    engine::Prefab cellPrefab, characterPrefab, boxPrefab, pipePrefab, wallPrefab, fxPrefab;
    std::map<SubWallType, engine::Prefab> piecePrefabs;

    StackGridManager* grid = nullptr;
    StackManager* stackManager = nullptr;
    StackGridLevelController* controller = nullptr;
    _LMR::FxManager* fx = nullptr;
    GameObject* exit = nullptr;

    std::vector<std::unique_ptr<_LMR::GridLevelPartData>> ownedParts;
    std::vector<std::unique_ptr<_LMR::GridLevelData>> ownedLevels;
    int partCount = 0;
    int levelCount = 0;

    // Every log line of the test; the console stays quiet.
    engine::LogCapture log;

    // Last, so the scene goes first and never outlives the assets its objects point at.
    engine::ManualClock clock{60.0f};
    engine::Scene scene;
    engine::FrameLoop loop{scene, clock};
};

}  // namespace stack_board
