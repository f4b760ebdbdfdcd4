#pragma once
// The level controller of the stack game. It builds each part like any grid level controller,
// except that characters join the stack of their cell on their layer instead of taking the cell's
// obstacle slot; once the whole part is spawned it works out the blocked cells, the ready
// characters and the wall shapes. Matched characters leave after a delay (their match animation
// plays meanwhile), and it tells the stack manager whether a match empties the board.
#include <span>

#include "framework/core/SingletonBehaviour.h"
#include "framework/level/GridLevelController.h"

class StackCharacter;

class StackGridLevelController : public _LMR::SingletonSubclass<StackGridLevelController, _LMR::GridLevelController> {
public:
    using GridLevelController::SpawnEntity;

    // Authored: seconds before a despawned entity goes back to the pool, unless forced instant.
    float DespawnDuration() const { return _despawnDuration; }
    void SetDespawnDuration(float seconds) { _despawnDuration = seconds < 0.0f ? 0.0f : seconds; }

    // Whether the match in progress clears the part: true when every character still in play is
    // in the match or already despawning. Obstacles do not count, nor do the characters still
    // held inside boxes and pipes.
    bool IsGoingToWin(std::span<StackCharacter* const> matchList) const;

    // Takes the entity out of play at once and returns it to the pool after the despawn duration,
    // or at once when forced. An entity that is not in play any more (already despawned) is left
    // alone, so a late second despawn cannot take back an object the pool has handed out again.
    void DespawnEntity(_LMR::GridEntity* entity, bool forceInstant = false) override;
    // The previous part's entities go back to the pool at once, so nothing of it stays on screen
    // (or rides along on a reused cell) while the new part is played.
    void UnloadLevel() override;

protected:
    void LoadLevelPart() override;
    // A character goes onto the stack at its layer; obstacles take the cell's obstacle slot.
    void PutEntityInCell(_LMR::GridCell& cell, _LMR::GridEntity& entity,
                         const _LMR::GridEntitySpawnData& entitySpawnData) override;

private:
    float _despawnDuration = 0.0f;
};
