#pragma once
// The level controller of grid games. At every level-part start it despawns the previous part's
// entities, swaps the part's tutorial object, has the grid manager build the board, and spawns
// every entity the part lists, each into its cell, in the part's order.
//
// It is the one way entities enter and leave play during a part: boxes and pipes ask it to spawn
// their characters, the rules ask it to despawn matched ones, and it keeps the list of live
// entities (the part is won when none is left).
//
// Prefabs. An entity type names its prefab; the asset database binds the name to the prefab when
// the app starts (EntityType::Prefab()). The scene assembly also gives the controller a
// prefabResolver: it creates the parts' tutorial objects by name, and it is asked for an entity
// type's prefab when the database has not bound one (tools and tests that skip the binding).
//
// Subclasses. Spawning is split so that a game can change only where an entity goes in its cell:
// SpawnEntity(record) looks up the prefab, spawns a copy and finds the cell (SpawnEntityCopy),
// then calls PutEntityInCell and the entity's Initialize. A subclass that overrides one of the two
// SpawnEntity overloads brings the other back with `using GridLevelController::SpawnEntity;`.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/core/SingletonBehaviour.h"
#include "framework/level/LevelController.h"

namespace engine {
class GameObject;
struct Prefab;
}  // namespace engine

namespace _LMR {

class Entity;
class GridCell;
class GridEntity;
class GridEntityType;
class GridManager;
struct GridEntitySpawnData;

class GridLevelController : public SingletonSubclass<GridLevelController, LevelController> {
public:
    using PrefabResolver = std::function<const engine::Prefab*(std::string_view prefabName)>;

    // Authored: the board. When left empty the grid manager of the controller's scene is used.
    engine::Ref<GridManager> gridManager;
    // Set by the scene assembly: the prefab registered under a name, or none.
    PrefabResolver prefabResolver;

    // The smallest and largest number of terms in [minValue, maxValue] (repeats allowed, order
    // irrelevant) that add up to exactly targetSum; an unreachable sum gives 2147483647 and
    // -2147483648. Needs targetSum >= 0 and 1 <= minValue <= maxValue, else throws
    // std::invalid_argument. A level-generation aid; no step of the game calls it.
    virtual void FindCombinations(int targetSum, int minValue, int maxValue, int& minCount, int& maxCount);
    // `size` random integers in [minValue, maxValue] that add up to targetSum, drawn with the
    // engine's global generator. Throws std::invalid_argument for impossible requests (the
    // message names the numbers; bad parameters also name the current level). A level-generation
    // aid; no step of the game calls it.
    virtual std::vector<int> GenerateRandomList(int size, int targetSum, int minValue, int maxValue);

    // Spawns one record into its cell: none, silently, when the record has no type or the type
    // no prefab; none with an error when the prefab is not a grid entity, or when the position is
    // off the board (the copy then stays spawned and listed, and goes at the next part start).
    virtual GridEntity* SpawnEntity(const GridEntitySpawnData& entitySpawnData);
    // Despawns every live entity, the newest first.
    virtual void UnloadLevel();
    // Spawns an entity of `type` at a cell, without box or pipe contents. For boxes that open and
    // pipes that release characters.
    virtual Entity* SpawnEntity(const GridEntityType* type, engine::Int2 position, int layer = 0,
                                bool fromOtherEntity = false, engine::Int2 orientation = {0, 0});
    // Takes the entity out of play and returns it to the pool at once (forceInstant matters to
    // subclasses that despawn with a delay).
    virtual void DespawnEntity(GridEntity* entity, bool forceInstant = false);
    // True when no entity is left in play.
    virtual bool CheckWin();

    // Every entity spawned through this controller and not yet despawned, in spawn order.
    const std::vector<engine::Ref<GridEntity>>& Entities() const { return _entities; }
    // The tutorial object of the current part, or none.
    engine::GameObject* CurrentTutorial() const { return _currentTutorial.Get(); }

protected:
    void LoadLevelPart() override;

    // The board this controller fills.
    GridManager* Grid() const;
    // The record type's prefab, or none.
    const engine::Prefab* ResolveEntityPrefab(const GridEntityType& type) const;
    // The first steps of SpawnEntity(record): checks the prefab, spawns a copy, lists it and finds
    // its cell. Returns the copy with `cell` set, or none (cell none) with the messages above.
    GridEntity* SpawnEntityCopy(const GridEntitySpawnData& entitySpawnData, GridCell*& cell);
    // Puts a freshly spawned entity into its cell; the grid game sets it as the cell's entity.
    virtual void PutEntityInCell(GridCell& cell, GridEntity& entity, const GridEntitySpawnData& entitySpawnData);
    // Destroys the previous part's tutorial object and creates the current part's one.
    void SwapTutorial();

    std::vector<engine::Ref<GridEntity>> _entities;
    engine::Ref<engine::GameObject> _currentTutorial;
};

}  // namespace _LMR
