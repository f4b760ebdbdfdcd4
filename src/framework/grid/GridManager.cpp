/*
 * Builds the board from level data: a pathfinding grid with a one-node border, and a row-major
 * list of pooled cells parented to this object. Initialize takes the size, swaps the pathfinder,
 * returns the old cells to the pool, spawns new ones and centres the result. Lookups turn a
 * position into an index in that list, so its order must match the spawning loops. Walkability
 * lives in the pathfinding nodes, whose coordinates are one higher than the cells'.
 */
#include "framework/grid/GridManager.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/pool/ObjectPool.h"
#include "framework/data/GridLevelPartData.h"
#include "framework/grid/Entity.h"
#include "framework/grid/GridCell.h"
#include "framework/grid/GridPositionText.h"
#include "framework/pathfinding/PathNode.h"
#include "framework/pathfinding/Pathfinding.h"
#include "framework/utils/DebugDraw.h"

namespace _LMR {

using engine::Int2;
using engine::Vec3;

namespace {
// How the part data's kind reads in the log.
constexpr const char* kGridLevelPartDataName = "_LMR.GridLevelPartData";

// Lets go of the entities standing on a cell: they belong to the level controller and must not
// go back to the pool (or come out again) with the cell.
void ReleaseEntities(GridCell& cell) {
    // The children are gathered into a separate list first, because detaching one changes the
    // parent's own children.
    std::vector<engine::Transform*> children = cell.transform().Children();
    for (engine::Transform* child : children)
        if (child->gameObject().GetComponent<Entity>() != nullptr) child->SetParent(nullptr, true);
}
}  // namespace

GridManager::GridManager() = default;
GridManager::~GridManager() = default;

void GridManager::Initialize(const LevelPartData* levelData) {
    const auto* gridLevelData = AsGridPart(levelData);
    // The return comes before anything is changed, so a wrong kind of part leaves the present
    // board standing.
    if (gridLevelData == nullptr) {
        engine::Log::Error(fmt::format("Cannot initialize grid without a {}", kGridLevelPartDataName));
        return;
    }
    _width = gridLevelData->Width();
    _height = gridLevelData->Height();
    // The integer product is halved afterwards: an odd product keeps its half.
    const float originX = static_cast<float>((-2 - _width) * gridCellSize) * 0.5f;
    const float originZ = static_cast<float>((-2 - _height) * gridCellSize) * 0.5f;
    // The new grid is the scene's pathfinder before the old one goes.
    auto pathfinding = std::make_unique<Pathfinding>(_width + 2, _height + 2, Vec3(originX, 0.0f, originZ));
    GetScene().RegisterService<Pathfinding>(pathfinding.get(), *this);
    // The assignment destroys the previous pathfinder, so it must follow the registration;
    // otherwise the scene's service would point at a dead object for a moment.
    _pathfinding = std::move(pathfinding);
    DespawnCells();
    SpawnCells();
}

void GridManager::DespawnCells() {
    engine::ObjectPool& pool = GetScene().Pool();
    while (!_cells.empty()) {
        GridCell* cell = _cells.back();
        // The cell leaves the list before it goes back to the pool, so _cells never holds a cell
        // that has been returned.
        _cells.pop_back();
        if (cell == nullptr) continue;
        // Must come before Despawn, while the entities are still children that can be detached.
        ReleaseEntities(*cell);
        pool.Despawn(&cell->gameObject());
    }
}

void GridManager::SpawnCells() {
    // A board with holes would break the row-major indices: keep all of it or none.
    if (!SpawnEveryCell()) DespawnCells();
    CenterGrid(true);
}

bool GridManager::SpawnEveryCell() {
    if (gridCellPrefab == nullptr) {
        engine::Log::Error(
            fmt::format("Grid manager '{}' has no cell prefab to build the board with", gameObject().Name()));
        return false;
    }
    engine::ObjectPool& pool = GetScene().Pool();
    // A size of zero or less reserves nothing; a negative product cast to size_t would ask for a
    // huge block. The loops then do not run and the empty board counts as a success.
    _cells.reserve(static_cast<size_t>(_width > 0 && _height > 0 ? _width * _height : 0));
    // Rows are the outer loop, which fixes the index order: on a board 5 wide, cell (2, 1) lands
    // at index 7.
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            engine::GameObject* object = pool.Spawn(*gridCellPrefab, &transform());
            if (object == nullptr) return false;  // the pool has logged why
            GridCell* cell = object->GetComponent<GridCell>();
            if (cell == nullptr) {
                engine::Log::Error(fmt::format("Cell prefab '{}' has no GridCell", gridCellPrefab->name));
                // This object is not in _cells yet, so the caller's DespawnCells would not reach
                // it.
                pool.Despawn(object);
                return false;
            }
            cell->Initialize(Int2(x, y), static_cast<float>(gridCellSize));
            _cells.push_back(cell);
        }
    }
    return true;
}

// Moves the parent by half the board's extent, and the cells move with it. Cells take world
// positions in Initialize, so this has to run after spawning. With a width of 5 and cell size 1,
// centred pivots give a shift of -2, putting columns 0 to 4 at x -2 to 2; otherwise the shift is
// -2.5. The shift is added to the current position, so each further call moves the board again.
void GridManager::CenterGrid(bool cellPivotCentered) {
    const int c = cellPivotCentered ? 1 : 0;
    const float dx = -static_cast<float>(_width - c) * static_cast<float>(gridCellSize) * 0.5f;
    const float dz = -static_cast<float>(_height - c) * static_cast<float>(gridCellSize) * 0.5f;
    transform().SetPosition(transform().Position() + Vec3(dx, 0.0f, dz));
}

bool GridManager::TryGetCell(Int2 position, GridCell*& gridCell) const {
    gridCell = nullptr;
    if (!IsValidPosition(position)) return false;
    const size_t index = static_cast<size_t>(GridPositionToIndex(position.x, position.y));
    // Only a board whose cells could not be spawned has fewer cells than positions.
    if (index >= _cells.size()) return false;
    gridCell = _cells[index];
    return gridCell != nullptr;
}

// Nothing is checked here: the position must be on the board and the cells must have been spawned.
// Use TryGetCell when either is in doubt.
GridCell* GridManager::GetCell(int x, int y) const { return _cells[static_cast<size_t>(GridPositionToIndex(x, y))]; }

bool GridManager::IsValidPosition(Int2 position) const {
    return position.x >= 0 && position.x < _width && position.y >= 0 && position.y < _height;
}

bool GridManager::IsCornerPosition(Int2 position) const {
    CornerType cornerType;
    return IsCornerPosition(position.x, position.y, cornerType);
}

bool GridManager::IsCornerPosition(int x, int y, CornerType& cornerType) const {
    // The order of the tests decides on narrow boards, where corners coincide. A 1 by 1 board
    // reports BottomLeft, and on a board 1 wide and 3 high (0, 2) reports TopRight, not TopLeft.
    if (x == 0 && y == 0) cornerType = CornerType::BottomLeft;
    else if (x == _width - 1 && y == 0) cornerType = CornerType::BottomRight;
    else if (x == _width - 1 && y == _height - 1) cornerType = CornerType::TopRight;
    else if (x == 0 && y == _height - 1) cornerType = CornerType::TopLeft;
    else cornerType = CornerType::None;
    return cornerType != CornerType::None;
}

std::optional<std::vector<GridCell*>> GridManager::GetHorizontal(int y) const {
    if (y < 0 || y >= _height) {
        engine::Log::Error(fmt::format("Y value {} is not valid.", y));
        return std::nullopt;
    }
    std::vector<GridCell*> row;
    row.reserve(static_cast<size_t>(_width));
    for (int x = 0; x < _width; ++x) {
        GridCell* cell = nullptr;
        if (!GetCell(Int2(x, y), cell)) {
            engine::Log::Error(fmt::format("Couldn't get Cell at position {}", GridPositionText(Int2(x, y))));
            // One missing cell gives up the whole row, so a caller never gets a shortened one
            // whose indices no longer match x.
            return std::nullopt;
        }
        row.push_back(cell);
    }
    return row;
}

std::optional<std::vector<GridCell*>> GridManager::GetVertical(int x) const {
    if (x < 0 || x >= _width) {
        engine::Log::Error(fmt::format("X value {} is not valid.", x));
        return std::nullopt;
    }
    std::vector<GridCell*> column;
    column.reserve(static_cast<size_t>(_height));
    for (int y = 0; y < _height; ++y) {
        GridCell* cell = nullptr;
        if (!GetCell(Int2(x, y), cell)) {
            engine::Log::Error(fmt::format("Couldn't get Cell at position {}", GridPositionText(Int2(x, y))));
            // As with rows, a column is complete or absent, so index y in the result is row y.
            return std::nullopt;
        }
        column.push_back(cell);
    }
    return column;
}

void GridManager::ShowPathfindingDebug() const {
    // Without a sink the lines would go nowhere, so the walk over the nodes is skipped.
    if (!_pathfinding || !DebugDraw::HasSink()) return;
    const PathfindingGrid& grid = _pathfinding->GetGrid();
    const float size = grid.GetCellSize();
    const Vec3 origin = grid.GetOriginPosition();
    auto corner = [&](int x, int y) {
        return origin + Vec3(static_cast<float>(x) * size, 0.0f, static_cast<float>(y) * size);
    };
    const float duration = kPathfindingDebugDuration;
    for (int y = 0; y < grid.GetHeight(); ++y) {
        for (int x = 0; x < grid.GetWidth(); ++x) {
            // Each node draws its left and front edges; the far edges are closed below.
            DebugDraw::Line(corner(x, y), corner(x, y + 1), DebugDraw::White, duration);
            DebugDraw::Line(corner(x, y), corner(x + 1, y), DebugDraw::White, duration);
            const bool walkable = grid.GetGridObject(x, y)->isWalkable;
            // The diagonal shows the node's state: green when walkable, red when blocked.
            DebugDraw::Line(corner(x, y), corner(x + 1, y + 1), walkable ? DebugDraw::Green : DebugDraw::Red, duration);
        }
    }
    // A 5 by 4 board has 7 by 6 nodes, so these two lines run along row 6 and column 7, which the
    // loops do not reach as starting edges.
    DebugDraw::Line(corner(0, grid.GetHeight()), corner(grid.GetWidth(), grid.GetHeight()), DebugDraw::White, duration);
    DebugDraw::Line(corner(grid.GetWidth(), 0), corner(grid.GetWidth(), grid.GetHeight()), DebugDraw::White, duration);
}

void GridManager::SetCellWalkableTo(engine::Int2 cellPos, bool value) {
    if (!_pathfinding) return;
    // Adding 1 skips the border: cell (0, 0) is node (1, 1). The position is not checked against
    // the board, so (-1, 0) addresses border node (0, 1). A position without a node is ignored.
    if (PathNode* node = _pathfinding->GetNode(cellPos.x + 1, cellPos.y + 1)) node->SetIsWalkable(value);
}

}  // namespace _LMR
