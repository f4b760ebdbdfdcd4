/*
 * Fills the grid board with the entities of a level part and takes them back to the object pool
 * when the part is replaced. LoadLevelPart clears the old entities, swaps the tutorial, has the
 * grid manager build the board and then spawns one entity per record. Spawning and despawning both
 * go through the _entities list, which is also what CheckWin reads, so an entity must enter and
 * leave the game through these methods. Two separate number helpers for generating levels,
 * FindCombinations and GenerateRandomList, close the code.
 */
#include "framework/level/GridLevelController.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/pool/ObjectPool.h"
#include "framework/data/GridEntitySpawnData.h"
#include "framework/data/GridEntityType.h"
#include "framework/data/GridLevelPartData.h"
#include "framework/data/LevelData.h"
#include "framework/grid/Entity.h"
#include "framework/grid/GridCell.h"
#include "framework/grid/GridEntity.h"
#include "framework/grid/GridManager.h"
#include "framework/grid/GridPositionText.h"
#include "framework/utils/TypeName.h"

namespace _LMR {

namespace {
// What a template that is not a grid entity reads as in the log: its entity kind, if any.
std::string TemplateKindName(const engine::GameObject& object) {
    if (const Entity* entity = object.GetComponent<Entity>()) return TypeDisplayName(typeid(*entity));
    return "GameObject";
}

// A uniform draw in [low, high], both ends included (high may be INT_MAX; low is never INT_MIN here).
int DrawInclusive(int low, int high) {
    // Range leaves out its upper end, hence high + 1. At INT_MAX that sum would overflow, so the
    // other branch draws from a range shifted down by one and adds the one back.
    if (high < INT_MAX) return engine::Random::Range(low, high + 1);
    return engine::Random::Range(low - 1, high) + 1;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Level parts

void GridLevelController::LoadLevelPart() {
    LevelController::LoadLevelPart();
    // The old entities go before the board is rebuilt and before the checks below, so they are
    // gone even when there is no grid manager or the part is refused.
    UnloadLevel();
    SwapTutorial();
    GridManager* grid = Grid();
    if (grid == nullptr) {
        engine::Log::Error(
            fmt::format("Level controller '{}' has no grid manager to build the part on", gameObject().Name()));
        return;
    }
    grid->Initialize(_levelPartData);
    // A part of another kind was refused by the grid manager (with its own error).
    const auto* gridPart = AsGridPart(_levelPartData);
    if (gridPart == nullptr) return;
    // The whole list is built before the first spawn.
    const std::vector<GridEntitySpawnData> records = gridPart->InitialEntitySpawnData();
    // Records are spawned in list order; one that fails yields null and the rest still spawn.
    for (const GridEntitySpawnData& record : records) SpawnEntity(record);
}

// The old tutorial is removed first in every case, so a part without a tutorial, or with an
// unknown one, ends up showing none.
void GridLevelController::SwapTutorial() {
    if (_currentTutorial) GetScene().Destroy(_currentTutorial.Get());
    _currentTutorial.Reset();
    if (_levelPartData == nullptr || _levelPartData->TutorialPrefab().empty()) return;
    const std::string& name = _levelPartData->TutorialPrefab();
    const engine::Prefab* prefab = prefabResolver ? prefabResolver(name) : nullptr;
    if (prefab == nullptr || !prefab->build) {
        engine::Log::Error(
            fmt::format("Tutorial prefab '{}' of level part '{}' is not known", name, _levelPartData->Name()));
        return;
    }
    _currentTutorial = prefab->build(GetScene());
}

void GridLevelController::UnloadLevel() {
    // Walks backwards because removing an entry shifts only those behind it. If the despawn at
    // index 4 of five entries takes out three, two remain: indices 3 and 2 are skipped and the
    // loop resumes at 1.
    for (size_t i = _entities.size(); i-- > 0;) {
        if (i >= _entities.size()) continue;  // a despawn took more than one entity out
        if (GridEntity* entity = _entities[i].Get()) {
            DespawnEntity(entity, false);
        } else {
            _entities.erase(_entities.begin() + static_cast<std::ptrdiff_t>(i));  // destroyed elsewhere
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Entities

GridManager* GridLevelController::Grid() const {
    // An assigned manager wins over the scene's service. The result can be null, which the callers
    // check.
    return gridManager ? gridManager.Get() : GetScene().Service<GridManager>();
}

// The type's own prefab comes first, then a lookup by name if there is a resolver. A null result
// makes SpawnEntityCopy give up without a log line of its own.
const engine::Prefab* GridLevelController::ResolveEntityPrefab(const GridEntityType& type) const {
    if (type.Prefab() != nullptr) return type.Prefab();
    if (type.HasTemplate() && prefabResolver) return prefabResolver(type.PrefabName());
    return nullptr;
}

// Takes a copy from the pool, lists it and looks up its cell, but does not place it. The cell is
// set exactly when an entity is returned, which lets SpawnEntity dereference it after testing the
// entity alone.
GridEntity* GridLevelController::SpawnEntityCopy(const GridEntitySpawnData& entitySpawnData, GridCell*& cell) {
    cell = nullptr;
    if (entitySpawnData.type == nullptr) return nullptr;
    const engine::Prefab* prefab = ResolveEntityPrefab(*entitySpawnData.type);
    if (prefab == nullptr) return nullptr;

    engine::ObjectPool& pool = GetScene().Pool();
    engine::GameObject* object = pool.Spawn(*prefab);
    if (object == nullptr) return nullptr;  // the pool has logged why
    GridEntity* entity = object->GetComponent<GridEntity>();
    if (entity == nullptr) {
        engine::Log::Error(fmt::format("Entity prefab '{}' is not of the right type ({})", entitySpawnData.type->Name(),
                                       TemplateKindName(*object)));
        // Not listed yet, so it goes straight back to the pool instead of through DespawnEntity.
        pool.Despawn(object);
        return nullptr;
    }
    // Listed before the cell lookup, so a copy whose position is off the board is still found and
    // despawned by UnloadLevel.
    _entities.emplace_back(entity);

    GridManager* grid = Grid();
    if (grid == nullptr || !grid->TryGetCell(entitySpawnData.position, cell)) {
        engine::Log::Error(
            fmt::format("Couldn't get Cell at position: {}", GridPositionText(entitySpawnData.position)));
        cell = nullptr;
        return nullptr;
    }
    return entity;
}

void GridLevelController::PutEntityInCell(GridCell& cell, GridEntity& entity, const GridEntitySpawnData&) {
    cell.SetEntity(&entity);
}

GridEntity* GridLevelController::SpawnEntity(const GridEntitySpawnData& entitySpawnData) {
    GridCell* cell = nullptr;
    GridEntity* entity = SpawnEntityCopy(entitySpawnData, cell);
    if (entity == nullptr) return nullptr;
    PutEntityInCell(*cell, *entity, entitySpawnData);
    // Runs after the placement, so the entity has already been handed to its cell when it
    // initializes.
    entity->Initialize(entitySpawnData);
    return entity;
}

// Packs the arguments into a record and takes the same path as a level's own entities; the two
// optional fields stay unset.
Entity* GridLevelController::SpawnEntity(const GridEntityType* type, engine::Int2 position, int layer,
                                         bool fromOtherEntity, engine::Int2 orientation) {
    const GridEntitySpawnData record(type, position, layer, fromOtherEntity, std::nullopt, std::nullopt, orientation);
    return SpawnEntity(record);
}

void GridLevelController::DespawnEntity(GridEntity* entity, bool /*forceInstant*/) {
    if (entity == nullptr) return;
    // Each entity is listed once; searching from the back makes UnloadLevel's loop cheap.
    auto it = std::find_if(_entities.rbegin(), _entities.rend(),
                           [entity](const engine::Ref<GridEntity>& listed) { return listed == entity; });
    // A reverse iterator's base() points one element past it, so the step by one is needed to
    // erase the match itself. For the last of three entries, it.base() is end() and
    // std::next(it).base() is index 2.
    if (it != _entities.rend()) _entities.erase(std::next(it).base());
    // Comes after the erase, so code that runs during the despawn sees a list, and a CheckWin
    // result, without this entity. An entity that was not listed is despawned too.
    GetScene().Pool().Despawn(&entity->gameObject());
}

// An empty list also counts as a win before anything has been spawned.
bool GridLevelController::CheckWin() { return _entities.empty(); }

// ---------------------------------------------------------------------------------------------
// Level-generation aids

void GridLevelController::FindCombinations(int targetSum, int minValue, int maxValue, int& minCount, int& maxCount) {
    // Finds the fewest and the most values from minValue to maxValue, repeats allowed, that add up
    // to targetSum, by solving each smaller sum first. For sum 6 with values 2 to 3 the results
    // are 2 (3 + 3) and 3 (2 + 2 + 2). A sum that cannot be formed, such as 5 from 3 to 4, returns
    // INT_MAX and INT_MIN, so callers must test for that. A minValue of at least 1 keeps every
    // lookup on an earlier, finished sum.
    if (targetSum < 0 || minValue < 1 || maxValue < minValue)
        throw std::invalid_argument(fmt::format("Invalid input parameters : targetSum :{}, minValue :{}, maxValue :{}",
                                                targetSum, minValue, maxValue));
    constexpr int kUnreachedFewest = INT_MAX;
    constexpr int kUnreachedMost = INT_MIN;
    const size_t tableSize = static_cast<size_t>(targetSum) + 1;
    std::vector<int> fewest(tableSize, kUnreachedFewest);
    std::vector<int> most(tableSize, kUnreachedMost);
    fewest[0] = 0;
    most[0] = 0;
    for (int s = minValue; s <= targetSum; ++s) {
        for (int t = minValue; t <= maxValue && t <= s; ++t) {
            const size_t rest = static_cast<size_t>(s - t);
            // Both tables are filled together, so one test covers both. Without it, INT_MAX + 1
            // would overflow.
            if (fewest[rest] == kUnreachedFewest) continue;
            const size_t at = static_cast<size_t>(s);
            fewest[at] = std::min(fewest[at], fewest[rest] + 1);
            most[at] = std::max(most[at], most[rest] + 1);
        }
    }
    minCount = fewest[static_cast<size_t>(targetSum)];
    maxCount = most[static_cast<size_t>(targetSum)];
}

// Draws all values but the last at random and gives the last one the remainder, then spreads what
// exceeds maxValue over the others. For size 3, sum 12 and range 1 to 5, draws of 2 and 3 leave 7;
// two units move to the earlier values, giving for example 4, 3, 5.
std::vector<int> GridLevelController::GenerateRandomList(int size, int targetSum, int minValue, int maxValue) {
    if (size < 1 || targetSum < 1 || minValue < 0 || maxValue < minValue) {
        const std::string levelName = _levelData ? _levelData->Name() : std::string();
        throw std::invalid_argument(fmt::format(
            "Invalid input parameters : size {}, targetSum :{}, minValue :{}, maxValue :{}, levelData name :{}", size,
            targetSum, minValue, maxValue, levelName));
    }
    // In 64 bits: the products of large arguments do not fit an int.
    const int64_t lowest = static_cast<int64_t>(size) * minValue;
    const int64_t highest = static_cast<int64_t>(size) * maxValue;
    if (targetSum < lowest || targetSum > highest) {
        throw std::invalid_argument(fmt::format(
            "Cannot generate a list with the given constraints : size {}, targetSum :{}, minValue :{}, maxValue :{}",
            size, targetSum, minValue, maxValue));
    }

    std::vector<int> values;
    values.reserve(static_cast<size_t>(size));
    int64_t sum = 0;
    for (int i = 1; i < size; ++i) {
        // What is left once the values still missing get their minimum.
        const int64_t bound = targetSum - sum - static_cast<int64_t>(minValue) * (size - i);
        // The bound never drops below minValue: the sum was checked against the lowest total, and
        // each draw leaves the minimum for the values to come. The range is therefore never empty,
        // and the last value is at least minValue too.
        const int upper = static_cast<int>(std::min<int64_t>(maxValue, bound));
        const int value = DrawInclusive(minValue, upper);
        values.push_back(value);
        sum += value;
    }
    int last = static_cast<int>(targetSum - sum);
    if (last > maxValue) {
        // Hand the excess out one by one to values that still have room.
        std::vector<int> candidates;
        for (int i = 0; i < static_cast<int>(values.size()); ++i)
            if (values[static_cast<size_t>(i)] < maxValue) candidates.push_back(i);
        // Each step moves one unit, so the total stays at targetSum. The check against the highest
        // total ensures that the others have enough room, so the last value ends at exactly
        // maxValue.
        while (last > maxValue && !candidates.empty()) {
            --last;
            const int pick = engine::Random::Range(0, static_cast<int>(candidates.size()));
            int& value = values[static_cast<size_t>(candidates[static_cast<size_t>(pick)])];
            ++value;
            // A full value leaves the candidates, so no later pick can push it over maxValue.
            if (value == maxValue) candidates.erase(candidates.begin() + pick);
        }
    }
    values.push_back(last);
    return values;
}

}  // namespace _LMR
