#pragma once
// Something that stands on one cell of the board (a character, a box, a pipe, a wall). It knows
// its cell, and it can search a path over the pathfinding grid, smoothed for walking: that is how
// a character finds out whether it can leave the board and which way it walks.
//
// The cell and the entity refer to each other; neither owns the other (the level controller owns
// entities, the grid manager cells).
//
// The exit. Characters walk to a point in front of the board that belongs to the game's rules
// (the slot row's main waypoint), which the framework cannot see. The component of the game that
// knows it registers as its scene's ExitPointSource; SearchPath() without arguments searches to it.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/grid/Entity.h"
#include "framework/grid/GridCell.h"  // SetCell turns a GridCell* into a Ref

namespace _LMR {

class GameSettings;
class GridCell;
class Pathfinding;

// A scene service: where every path to the exit ends.
class ExitPointSource {
public:
    // The exit's world position, or none while there is no exit.
    virtual std::optional<engine::Vec3> ExitPoint() const = 0;

protected:
    ~ExitPointSource() = default;
};

class GridEntity : public Entity {
public:
    using Path = std::vector<engine::Vec3>;

    GridEntity() = default;

    // The game's own number for this entity's kind (0 when it gives none): a game tells its
    // characters from its obstacles by it, without asking for the class.
    std::uint8_t Kind() const { return _kind; }

    // Where SearchPath() leads: the exit of the scene's ExitPointSource, or none without one.
    std::optional<engine::Vec3> ExitPoint() const;

    // "Stack Settings": where the path smoothing parameters come from.
    void SetGameSettings(const GameSettings* gameSettings) { _gameSettings = gameSettings; }
    const GameSettings* GetGameSettings() const { return _gameSettings; }

    // Type = the spawn data's type.
    void Initialize(const EntitySpawnData& entitySpawnData) override;

    void SetCell(GridCell* gridCell) { cell = gridCell; }
    // Forgets the cell (the cell itself is not told).
    void Clear() { cell.Reset(); }
    GridCell* Cell() const { return cell.Get(); }

    // A four-direction path from startPos to endPos over `pathfinding`, stored in the entity and
    // returned (the reference stays valid until the next search). With addSmooth the found path is
    // filtered of straight runs and smoothed with the game settings' parameters. A failed search
    // stores and returns none, and nothing is smoothed.
    const std::optional<Path>& SearchPath(Pathfinding* pathfinding, engine::Vec3 startPos, engine::Vec3 endPos,
                                          bool addSmooth);
    // The smoothed path from the entity's ground position (world y = 0) to the exit, over the
    // current pathfinding grid.
    const std::optional<Path>& SearchPath();

    // The last path found, or none after a failed search.
    const std::optional<Path>& LastPath() const { return _path; }

protected:
    explicit GridEntity(std::uint8_t kind) : _kind(kind) {}

    const GameSettings* _gameSettings = nullptr;
    // The last path found by SearchPath, or none after a failed search. Subclasses read and
    // replace it.
    std::optional<Path> _path = Path{};
    engine::Ref<GridCell> cell;

private:
    std::uint8_t _kind = 0;
};

}  // namespace _LMR
