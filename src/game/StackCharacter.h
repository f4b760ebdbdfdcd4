#pragma once
// The coloured piece of the puzzle.
//
// It stands in one layer of a stacked cell and is ready when the stack's bottom character has a
// path to the exit. A tap on its stack sends it: it leaves the cell, walks the smoothed path to the
// exit (a tower keeps its shape: every layer keeps its own height), waits there for a slot of the
// stack manager, jumps into the slot, hops sideways whenever its slot changes, and is despawned
// after a match. Jumps play strictly one after another through the animation queue.
//
// A tap is refused, with nothing changed, when the path search fails at that moment, so a
// character never leaves its cell without a way out. A character that set out before the current
// level or part began stops walking and is turned away at the exit. Despawning resets everything
// (trip, jumps, animation), so a reused character starts clean.
#include <deque>
#include <functional>
#include <span>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tween.h"
#include "framework/grid/GridCell.h"
#include "framework/grid/GridEntity.h"
#include "game/IInteractable.h"

class CharacterVisual;

class StackCharacter : public _LMR::GridEntity, public IInteractable {
public:
    // Raised with the character's slot index whenever a main or side jump ends.
    static inline engine::Event<int> JumpSucceed;

    // Authored: walking speed in world units per second, and the volume the tap ray hits.
    void SetSpeed(float speed) { _speed = speed; }
    float Speed() const { return _speed; }
    // Also takes the volume's centre height as the base of SetOffsetY.
    void SetCollider(engine::BoxCollider* collider);
    engine::BoxCollider* Collider() const { return _collider.Get(); }

    // Called by the level controller right after the character was spawned into its cell: ready,
    // clickable, facing the camera (or turned out of its pipe, playing the arrival).
    void Initialize(const _LMR::EntitySpawnData& entitySpawnData) override;
    // Called by the stacked cell when the character is put on a layer.
    void SetOffsetY(float inactiveOffsetY, float activeOffsetY, float colliderOffset);
    // Called on a stack's bottom character with the characters above it: the stack is ready
    // exactly when the bottom character finds a path to the exit.
    void CheckReady(std::span<_LMR::GridEntity* const> upperEntities);

    // The tap: sets off on the trip when clickable, ready and a path to the exit exists now.
    bool TryToInteract() override;
    // Takes slot `index`; with performSideJump, hops there once the main jump was ordered.
    void UpdateCellIndex(int index, bool performSideJump);
    // Matched: every queued jump ends at once (callbacks included) and the queue empties.
    void SetDespawning();
    void OnDespawn() override;

    CharacterVisual* Visual();
    bool IsReady() const { return _isReady; }
    // Stores the flag, switches the looks and puts the character at that state's height.
    void SetIsReady(bool value);
    bool CanJump() const { return _canJump; }
    void SetCanJump(bool value) { _canJump = value; }
    bool CanBeClicked() const { return _canBeClicked; }
    bool IsArrivedInBox() const { return _isArrivedInBox; }
    bool IsUnstacked() const { return _isUnstacked; }
    bool IsDespawning() const { return _isDespawning; }
    int WaypointIndex() const { return _waypointIndex; }
    // Walking its path right now.
    bool IsMoving() const { return _canMove; }
    float InactiveOffsetY() const { return _inactiveOffsetY; }
    float ActiveOffsetY() const { return _activeOffsetY; }
    // Jumps ordered and not yet finished.
    int QueuedJumpCount() const { return static_cast<int>(_animationQueue.size()); }
    // The stack manager's round in which the trip began.
    uint32_t TripRound() const { return _tripRound; }
    // Spawned for the part being played (not a leftover of an earlier part or level).
    bool BelongsToCurrentRound() const;
    // Path points still to walk.
    int RemainingPathPoints() const;

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:

    void FindReferences();
    engine::Routine IGoStack();
    void Move();
    void Stop();
    // The world position of the slot given by the stack manager; false without a slot in the row.
    bool TryGetSlotPosition(engine::Vec3& position) const;
    void MainJump();
    void SideJump();
    void OnMainJumpLanded();
    void Unstack();
    void AppendTween(engine::Tween tween, std::function<void()> callback = nullptr, float delay = 0.0f);
    void OnQueuedJumpComplete(engine::TweenId sequence, const std::function<void()>& callback);
    void ApplyStateHeight();
    bool TripIsStale() const;

    float _speed = 5.0f;
    bool _isReady = false;
    bool _canJump = false;
    bool _canBeClicked = false;
    bool _isArrivedInBox = false;
    bool _isUnstacked = false;
    engine::Ref<engine::BoxCollider> _collider;
    engine::Ref<CharacterVisual> _visual;
    int _waypointIndex = -1;
    float _inactiveOffsetY = 0.0f;
    float _activeOffsetY = 0.0f;
    bool _canMove = false;
    std::deque<engine::TweenSequence> _animationQueue;
    float _colliderOffset = 0.0f;
    bool _colliderOffsetCaptured = false;
    bool _isDespawning = false;

    size_t _pathCursor = 0;         // next point of _path to walk to
    bool _mainJumpOrdered = false;  // side jumps wait for the main jump; before it, it reads the new slot
    uint32_t _tripRound = 0;
    uint32_t _spawnRound = 0;
};
