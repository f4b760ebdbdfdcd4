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
//
// The trip is one state machine (TripState). The character announces ReachedExit when it stops
// at the exit and Landed once it has landed in its slot and opened; the stack manager answers the
// first with a slot (SetCanJump(true)) or TurnAway(), and the routine awaits that answer.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tween.h"
#include "framework/grid/GridCell.h"
#include "framework/grid/GridEntity.h"
#include "game/IInteractable.h"
#include "game/StackEntityKind.h"

class CharacterVisual;
class SlotRow;

// Where a character is on its trip, in trip order; TurnedAway ends a trip at the exit.
enum class TripState : uint8_t {
    InCell,       // on its stack (ready or not)
    Walking,      // following its path to the exit
    AtExit,       // stopped at the exit, waiting for the stack manager's answer
    TurnedAway,   // refused (the level is lost, the row is full, or the trip is stale): stays there
    SlotGranted,  // has a slot (CanJump), about to jump
    Jumping,      // main jump ordered
    Landed,       // the main jump (or a later side jump) ended in the slot
    InRow,        // landed and opened: counted by the lose check, ready to be matched
};

// Jumps waiting their turn, first one playing: room for four in place (a main jump and the side
// jumps of a row closing up behind it rarely queue more), more on the heap.
class JumpQueue {
public:
    size_t size() const { return _count + _more.size(); }
    bool empty() const { return _count == 0; }
    engine::TweenSequence& operator[](size_t i) { return i < kInPlace ? _inPlace[i] : _more[i - kInPlace]; }
    engine::TweenSequence& front() { return _inPlace[0]; }
    void push_back(engine::TweenSequence sequence);
    void pop_front();
    void clear() {
        _count = 0;
        _more.clear();
    }

private:
    static constexpr size_t kInPlace = 4;
    std::array<engine::TweenSequence, kInPlace> _inPlace{};
    size_t _count = 0;  // of _inPlace; _more holds any only when it is full
    std::vector<engine::TweenSequence> _more;
};

class StackCharacter : public _LMR::GridEntity, public IInteractable {
public:
    static constexpr StackEntityKind kKind = StackEntityKind::Character;
    StackCharacter();

    // Raised with the character's slot index whenever a main or side jump ends.
    static inline engine::Event<int> JumpSucceed;
    // Raised when a character stops at the exit; the stack manager admits or turns it away.
    static inline engine::Event<StackCharacter&> ReachedExit;
    // Raised when a character has landed in its slot and opened; the stack manager checks for a loss.
    static inline engine::Event<StackCharacter&> Landed;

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
    TripState Trip() const { return _trip; }
    // Has a slot and has not jumped yet. SetCanJump(true) is the stack manager's grant to a
    // character waiting at the exit; false takes back a grant not yet used.
    bool CanJump() const { return _trip == TripState::SlotGranted; }
    void SetCanJump(bool value);
    // The stack manager's refusal: the character stays at the exit and its trip ends.
    void TurnAway();
    bool CanBeClicked() const { return _canBeClicked; }
    bool IsArrivedInBox() const { return _trip == TripState::Landed || _trip == TripState::InRow; }
    bool IsUnstacked() const { return _trip == TripState::InRow; }
    bool IsDespawning() const { return _isDespawning; }
    int WaypointIndex() const { return _waypointIndex; }
    // Walking its path right now.
    bool IsMoving() const { return _trip == TripState::Walking; }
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
    const SlotRow* Row() const;
    void OnJumpEnded();
    engine::Routine IGoStack();
    void Move();
    void Stop();
    // The world position of the slot given by the stack manager; false without a slot in the row.
    bool TryGetSlotPosition(engine::Vec3& position) const;
    void MainJump();
    void SideJump();
    void OnMainJumpLanded();
    void Unstack();
    void AppendTween(engine::Tween tween, engine::Callback callback = nullptr, float delay = 0.0f);
    void OnQueuedJumpComplete(engine::TweenId sequence, const engine::Callback& callback);
    void ApplyStateHeight();
    bool TripIsStale() const;

    // Four-byte fields, then the one-byte ones, then the larger: no padding between them (every
    // character of a board keeps them).
    float _speed = 5.0f;
    int _waypointIndex = -1;
    float _inactiveOffsetY = 0.0f;
    float _activeOffsetY = 0.0f;
    float _colliderOffset = 0.0f;
    uint32_t _pathCursor = 0;  // next point of _path to walk to
    uint32_t _tripRound = 0;
    uint32_t _spawnRound = 0;
    bool _isReady = false;
    bool _canBeClicked = false;
    TripState _trip = TripState::InCell;
    bool _colliderOffsetCaptured = false;
    bool _isDespawning = false;
    engine::Ref<engine::BoxCollider> _collider;
    engine::Ref<CharacterVisual> _visual;
    // Jumps waiting their turn, first one playing (an empty std::deque would hold over half a
    // kilobyte for every character).
    JumpQueue _animationQueue;
};
