#pragma once
// The slot row in front of the board.
//
// Characters that walked out of their stacks stop at the exit (the main waypoint) and queue here.
// The manager takes them into the row one at a time, `_delayBetweenCharacterUnstack` apart, and
// puts each next to the characters of its type. Three of one type leave the row as a match: the
// match routine waits until the three have landed, plays the match, despawns them a moment later
// and closes the gap. A match that empties the board wins the part; a row whose every slot holds
// a landed character, with nothing being matched, loses the level.
//
// The row is never filled past its slots: a waiting character enters only while a slot is free,
// whatever the delay (0 included). Every level load and every part start clears the row, the
// queue, the match in progress and the lost mark, so a multi-part level goes on after a won part,
// and characters still walking from an earlier part or level are turned away at the exit.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/core/SingletonBehaviour.h"
#include "framework/grid/GridEntity.h"
#include "game/DockContainer.h"
#include "game/SlotRow.h"

namespace _LMR {
class LevelData;
class LevelPartData;
}  // namespace _LMR

class StackCharacter;

class StackManager : public _LMR::SingletonBehaviour<StackManager>, public SlotRow, public _LMR::ExitPointSource {
public:
    // Authored. "General parameters":
    void SetDock(DockContainer* dock);
    void SetMainWayPoint(engine::GameObject* mainWayPoint) { _mainWayPoint = mainWayPoint; }
    // The slots in row order; their count is the row's capacity.
    void SetWayPoints(std::vector<engine::Ref<engine::GameObject>> wayPoints) { _wayPoints = std::move(wayPoints); }
    // "Rhythm parameters" (seconds):
    void SetDelayBetweenCharacterUnstack(float seconds) { _delayBetweenCharacterUnstack = seconds; }
    void SetDelayBetweenAnimAndDespawn(float seconds) { _delayBetweenAnimAndDespawn = seconds; }
    void SetDelayBetweenAnimAndRefresh(float seconds) { _delayBetweenAnimAndRefresh = seconds; }
    float DelayBetweenCharacterUnstack() const { return _delayBetweenCharacterUnstack; }
    float DelayBetweenAnimAndDespawn() const { return _delayBetweenAnimAndDespawn; }
    float DelayBetweenAnimAndRefresh() const { return _delayBetweenAnimAndRefresh; }

    // Admission, the only way into the row: a character stopped at the exit asks for a slot. False:
    // refused (the level is lost, the row is full with a match not yet started, or the character set
    // out before the current part). Called for every character that reaches the exit.
    bool EnqueueCharacter(StackCharacter* character);
    // Takes at most one triple out of the row: the type whose third character comes first.
    bool TryToMatch();
    // A character landed in its slot: runs the lose check.
    void OnCharacterJumpDone();
    // Declares the loss: stops the match and despawn routines and starts the lose sequence.
    void LosePreparation();
    // Empties the row and the waiting queue.
    void ClearData();
    // Plays the match in the match list; started by the manager itself.
    engine::Routine MatchRoutine();

    // The character's slot in the row, or the row length - 1 when it is not in the row.
    int GetWaypointIndex(const StackCharacter* character) const;
    // The exit point moved one unit along world right for columns 6 and up, one unit left for
    // columns below 5, not at all for column 5.
    engine::Vec3 GetMainJumpPosition(int gridPositionX) const;

    bool IsLost() const { return _loose; }
    DockContainer* Dock() const { return _dock.Get(); }
    // The exit point every character's path ends on.
    engine::Vec3 MainWayPointPosition() const;
    // The same as the scene's exit, none while no main waypoint is set.
    std::optional<engine::Vec3> ExitPoint() const override;
    std::span<const engine::Ref<engine::GameObject>> WayPoints() const { return _wayPoints; }
    int WayPointCount() const override { return static_cast<int>(_wayPoints.size()); }
    // World position of slot `index`; the exit point for an index without a live slot.
    engine::Vec3 WayPointPosition(int index) const override;

    // What the row holds right now, for the headless player, the HUD and tests.
    const std::vector<StackCharacter*>& CurrentStack() const { return _currentStackList; }
    const std::vector<StackCharacter*>& PendingCharacters() const { return _pendingCharacterQueue; }
    const std::vector<StackCharacter*>& MatchList() const { return _currentMatchList; }
    bool IsMatchRoutineRunning() const { return _isMatchRoutineRunning; }
    int CharacterCount() const { return _characterCount; }
    float DequeueTimer() const { return _dequeueCharacterTimer; }
    // Counts part starts; a character remembers it when it is spawned and when it sets out.
    uint32_t Round() const override { return _round; }

protected:
    // Registers the manager and tells the grid entities where the exit is.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnLoadLevelData(const _LMR::LevelData* levelData);
    // A character's trip reached the exit: admission, or it is turned away.
    void OnCharacterReachedExit(StackCharacter& character);
    void OnLoadLevelPart(const _LMR::LevelData* levelData, const _LMR::LevelPartData* part, int partIndex);
    // Back to an empty row for a new level or part; a part start also opens a new round.
    void ResetRound(bool newRound);

    // A waiting character may enter the row now.
    bool CanTakeWaitingCharacter() const;
    // Takes waiting characters, first come first served, while one may enter.
    void TakeWaitingCharacters();
    void TakeFirstWaitingCharacter();
    void InsertInRow(StackCharacter* newcomer);
    // Gives every character of the row the slot of its index; side-jumps the ones that move.
    void ReindexRow(const StackCharacter* newcomer);
    void LoseCheck();
    engine::Routine DespawnRoutine(std::vector<StackCharacter*, engine::RecyclingAllocator<StackCharacter*>> matched);
    bool AllMatchedHaveLanded() const;

    static std::string_view TypeOf(const StackCharacter* character);

    // "General parameters"
    engine::Ref<DockContainer> _dock;
    engine::Ref<engine::GameObject> _mainWayPoint;
    std::vector<engine::Ref<engine::GameObject>> _wayPoints;
    // "Rhythm parameters"
    float _delayBetweenCharacterUnstack = 0.0f;
    float _delayBetweenAnimAndDespawn = 0.5f;
    float _delayBetweenAnimAndRefresh = 0.1f;

    bool _isMatchRoutineRunning = false;
    std::vector<StackCharacter*> _pendingCharacterQueue;
    std::vector<StackCharacter*> _currentStackList;
    std::vector<StackCharacter*> _currentMatchList;
    bool _loose = false;
    float _dequeueCharacterTimer = 0.0f;
    int _characterCount = 0;
    uint32_t _round = 0;

    // Scratch for TryToMatch: one entry per type met in the row, in order of first appearance.
    struct TypeGroup {
        std::string_view type;
        int count = 0;
        int members[3] = {0, 0, 0};
    };
    std::vector<TypeGroup> _groups;
    engine::Connections _subscriptions;  // from OnEnable to OnDisable
};
