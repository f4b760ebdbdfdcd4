#include "game/StackGridManager.h"

#include <optional>

#include "framework/grid/GridCell.h"
#include "framework/pathfinding/Pathfinding.h"
#include "game/BoxObstacle.h"
#include "game/PipeObstacle.h"
#include "game/StackCharacter.h"
#include "game/StackGridCell.h"
#include "game/WallObstacle.h"

using _LMR::Direction8;
using _LMR::GridCell;
using _LMR::GridEntity;
using engine::Int2;

namespace {

// Characters and the three obstacles stand in the way; anything else can be walked past.
bool BlocksTheWay(const GridEntity* entity) { return KindOf(entity) != StackEntityKind::Other; }

}  // namespace

void StackGridManager::UpdateAllBlockCells() {
    for (const GridCell* cell : Cells()) UpdateBlockCell(cell);
    for (int x = -1; x <= _width; ++x) SetCellWalkableTo(Int2(x, _height), false);
    for (int y = -1; y <= _height; ++y) {
        SetCellWalkableTo(Int2(-1, y), false);
        SetCellWalkableTo(Int2(_width, y), false);
    }
    // The front row of the ring, (0, -1) to (Width - 1, -1), stays walkable as created.
}

void StackGridManager::UpdateBlockCell(const GridCell* gridCell) {
    if (gridCell == nullptr) return;
    GridEntity* entity = nullptr;
    const bool blocked = gridCell->TryGetEntity(entity) && BlocksTheWay(entity);
    SetCellWalkableTo(gridCell->GridPosition(), !blocked);
}

void StackGridManager::Initialize(const _LMR::LevelPartData* levelData) {
    GridManager::Initialize(levelData);
    ForgetReadiness();
}

void StackGridManager::ForgetReadiness() {
    _readiness.assign(_cells.size(), StackReadiness{});
    _readinessPathfinding = GetPathfinding();
    _exitNodeKnown = false;
}

void StackGridManager::NoteStackChanged(const GridCell* cell) {
    if (cell == nullptr) return;
    const Int2 p = cell->GridPosition();
    if (!IsValidPosition(p)) return;
    const auto index = static_cast<size_t>(GridPositionToIndex(p.x, p.y));
    if (index < _readiness.size() && index < _cells.size() && _cells[index] == cell) _readiness[index].dirty = true;
}

void StackGridManager::DefineReadyCharacters() {
    _LMR::Pathfinding* pathfinding = GetPathfinding();
    const auto* exitSource = GetScene().Service<_LMR::ExitPointSource>();
    const std::optional<engine::Vec3> exit = exitSource ? exitSource->ExitPoint() : std::nullopt;
    if (pathfinding == nullptr || !exit) {
        SearchEveryStack();
        return;
    }
    if (_readiness.size() != _cells.size() || _readinessPathfinding != pathfinding) ForgetReadiness();
    // Readiness only asks whether a path exists; that is one flood for the whole board. The exit
    // rarely moves: its node is worked out again only when it does.
    if (!_exitNodeKnown || _exitPosition.x != exit->x || _exitPosition.z != exit->z) {
        pathfinding->GetGrid().GetXY(*exit, _exitNode.x, _exitNode.y);
        _exitPosition = *exit;
        _exitNodeKnown = true;
    }
    pathfinding->FloodFrom(_exitNode.x, _exitNode.y);
    // Most passes change few answers: the others are passed over with two loads and a compare
    // (a cell without a stack starts nowhere and was shown not ready, so it stays as it is).
    const _LMR::Pathfinding::FloodAnswers answers = pathfinding->Answers();
    const size_t count = _readiness.size();
    const StackReadiness* states = _readiness.data();
    for (size_t i = 0; i < count; ++i) {
        const StackReadiness known = states[i];
        if (!(known.dirty | (answers.HasPathFromInside(known.start) != known.shownReady))) continue;
        ApplyReadiness(i, *pathfinding);
        states = _readiness.data();
    }
}

void StackGridManager::ApplyReadiness(size_t index, const _LMR::Pathfinding& pathfinding) {
    StackReadiness& known = _readiness[index];
    known.start = _LMR::Pathfinding::kNowhere;
    known.shownReady = false;
    const auto* stackCell = StackGridCell::From(_cells[index]);
    const StackGridCell::EntityList* stack = nullptr;
    auto* bottom =
        stackCell != nullptr && stackCell->TryGetEntities(stack) ? EntityAs<StackCharacter>(stack->front()) : nullptr;
    if (bottom != nullptr) {
        // The node under the bottom character on the ground, as its own search would start.
        const engine::Vec3 position = bottom->transform().Position();
        const _LMR::PathfindingGrid& nodes = pathfinding.GetGrid();
        int x = 0, y = 0;
        nodes.GetXY(engine::Vec3(position.x, 0.0f, position.z), x, y);
        known.start = nodes.IsInside(x, y) ? nodes.PaddedIndexOf(x, y) : _LMR::Pathfinding::kNowhere;
        const bool ready = pathfinding.Answers().HasPathFromInside(known.start);
        // A copy of the upper characters: the answer reaches exactly those that stood above the
        // bottom one when it was given.
        _upperEntities.assign(stack->begin() + 1, stack->end());
        bottom->SetIsReady(ready);
        for (GridEntity* entity : _upperEntities)
            if (auto* character = EntityAs<StackCharacter>(entity)) character->SetIsReady(ready);
        known.shownReady = ready;
    }
    known.dirty = false;  // after telling: telling a character marks its stack changed
}

void StackGridManager::SearchEveryStack() {
    for (GridCell* cell : Cells()) {
        const auto* stackCell = StackGridCell::From(cell);
        const StackGridCell::EntityList* stack = nullptr;
        if (stackCell == nullptr || !stackCell->TryGetEntities(stack)) continue;
        auto* bottom = EntityAs<StackCharacter>(stack->front());
        if (bottom == nullptr) continue;
        // A copy of the upper characters: the answer must reach exactly those that stood above
        // the bottom one when it searched.
        _upperEntities.assign(stack->begin() + 1, stack->end());
        bottom->CheckReady(_upperEntities);
    }
}

std::vector<GridCell*> StackGridManager::GetNeighbours(Int2 position) const {
    std::array<GridCell*, 4> found{};
    const int count = GetNeighbours(position, found);
    return std::vector<GridCell*>(found.begin(), found.begin() + count);
}

int StackGridManager::GetNeighbours(Int2 position, std::array<GridCell*, 4>& neighbours) const {
    int count = 0;
    for (const Int2& offset : _neighborOffsets) {
        GridCell* cell = nullptr;
        if (TryGetCell(position + offset, cell)) neighbours[static_cast<size_t>(count++)] = cell;
    }
    return count;
}

void StackGridManager::UpdateWallModels() {
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            GridCell* cell = nullptr;
            GridEntity* entity = nullptr;
            if (!TryGetCell(Int2(x, y), cell) || !cell->TryGetEntity(entity)) continue;
            if (auto* wall = EntityAs<WallObstacle>(entity))
                wall->SpawnSubWalls(x, y, GetNeighbourWallData(Int2(x, y)));
        }
    }
}

Direction8 StackGridManager::GetNeighbourWallData(Int2 centerPosition) const {
    Direction8 mask = Direction8::None;
    for (Direction8 direction : _LMR::Direction8Methods::AllDirections) {
        const Int2 p = centerPosition + _LMR::Direction8Methods::ToVector2Int(direction);
        if (!IsValidPosition(p)) {
            // The back and side edges count as wall; the row in front of the board never does.
            if (p.y != -1) mask |= direction;
            continue;
        }
        GridCell* cell = nullptr;
        GridEntity* entity = nullptr;
        if (TryGetCell(p, cell) && cell->TryGetEntity(entity) && KindOf(entity) == StackEntityKind::Wall)
            mask |= direction;
    }
    return mask;
}
