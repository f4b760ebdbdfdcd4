/*
 * Puts a part's entities on the board and takes them off again. Placement divides them between a
 * cell's stack and its obstacle slot, and the board passes run after loading read those cells. The
 * inherited _entities list decides what counts as in play: despawning, unloading and the win check
 * all go by it.
 */
#include "game/StackGridLevelController.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/pool/ObjectPool.h"
#include "framework/data/GridEntitySpawnData.h"
#include "framework/grid/GridCell.h"
#include "game/StackCharacter.h"
#include "game/StackGridCell.h"
#include "game/StackGridManager.h"

using _LMR::GridEntity;

namespace {
// Only the character class itself stacks; anything else (obstacles) fills the obstacle slot.
bool IsExactlyCharacter(const GridEntity& entity) { return typeid(entity) == typeid(StackCharacter); }
}  // namespace

void StackGridLevelController::LoadLevelPart() {
    GridLevelController::LoadLevelPart();
    // Every record is spawned before the first computation, so it sees the complete board. The
    // authored grid is the stack game's when it is the scene's StackGridManager.
    _LMR::GridManager* authored = Grid();
    StackGridManager* grid = authored ? authored->GetScene().Service<StackGridManager>() : nullptr;
    if (grid == nullptr || static_cast<_LMR::GridManager*>(grid) != authored) return;
    // Must come before the readiness pass, which floods the nodes whose walkability is set here;
    // the other way round, stacks would be answered from the nodes' earlier state.
    grid->UpdateAllBlockCells();
    grid->DefineReadyCharacters();
    grid->UpdateWallModels();
    grid->ShowPathfindingDebug();
}

void StackGridLevelController::PutEntityInCell(_LMR::GridCell& cell, GridEntity& entity,
                                               const _LMR::GridEntitySpawnData& entitySpawnData) {
    auto* stackCell = StackGridCell::From(&cell);
    // Both tests are needed: a character put in a cell that is not a stacked one goes through
    // SetEntity like an obstacle.
    if (stackCell != nullptr && IsExactlyCharacter(entity)) {
        stackCell->AddEntity(static_cast<StackCharacter*>(&entity), entitySpawnData.layer);
        return;
    }
    cell.SetEntity(&entity);
}

void StackGridLevelController::DespawnEntity(GridEntity* entity, bool forceInstant) {
    if (entity == nullptr) return;
    // Searching from the back lets UnloadLevel, which passes the last entry each time, match on
    // the first comparison.
    auto it = std::find_if(_entities.rbegin(), _entities.rend(),
                           [entity](const engine::Ref<GridEntity>& listed) { return listed == entity; });
    if (it == _entities.rend()) return;
    // A reverse iterator's base() is one past its element, so it is advanced first: for the last
    // of three entries this erases index 2.
    _entities.erase(std::next(it).base());
    engine::ObjectPool& pool = GetScene().Pool();
    if (forceInstant) pool.Despawn(&entity->gameObject());
    else pool.Despawn(&entity->gameObject(), _despawnDuration);
}

void StackGridLevelController::UnloadLevel() {
    // Ends because each turn shortens the list, by the pop or by the erase in DespawnEntity.
    while (!_entities.empty()) {
        GridEntity* entity = _entities.back().Get();
        if (entity == nullptr) {
            _entities.pop_back();  // destroyed elsewhere
            continue;
        }
        DespawnEntity(entity, true);
    }
}

bool StackGridLevelController::IsGoingToWin(std::span<StackCharacter* const> matchList) const {
    for (const engine::Ref<GridEntity>& listed : _entities) {
        const GridEntity* entity = listed.Get();
        if (entity == nullptr || !IsExactlyCharacter(*entity)) continue;
        const auto* character = static_cast<const StackCharacter*>(entity);
        if (character->IsDespawning()) continue;
        // With A, B and C in play and only A and B matched, C gives false; with no characters
        // listed the result is true.
        if (std::find(matchList.begin(), matchList.end(), character) == matchList.end()) return false;
    }
    return true;
}
