#include "game/StackManager.h"

#include <algorithm>
#include <optional>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/services/Haptics.h"
#include "framework/data/EntityType.h"
#include "framework/feedback/FxManager.h"
#include "framework/feedback/HapticsManager.h"
#include "framework/feedback/SoundManager.h"
#include "framework/grid/GridEntity.h"
#include "framework/level/LevelController.h"
#include "framework/level/LevelLoader.h"
#include "game/CharacterVisual.h"
#include "game/StackCharacter.h"
#include "game/StackGridLevelController.h"

namespace {

constexpr float kPoofLifetime = 5.0f;

}  // namespace

void StackManager::Awake() {
    SingletonBehaviour<StackManager>::Awake();
    if (!IsRegisteredInstance()) return;
    GetScene().RegisterService<SlotRow>(this, *this);
    GetScene().RegisterService<_LMR::ExitPointSource>(this, *this);
    // Room for a full row and what waits for it: matching does not grow these in play.
    constexpr size_t kRoom = 32;
    _pendingCharacterQueue.reserve(kRoom);
    _currentStackList.reserve(kRoom);
    _currentMatchList.reserve(kRoom);
    _groups.reserve(kRoom);
}

void StackManager::SetDock(DockContainer* dock) {
    _dock = dock;
    // The matched characters and their effects are parented to it: room for them ahead.
    if (dock) dock->transform().ReserveChildren(32);
}

void StackManager::OnEnable() {
    if (!IsRegisteredInstance()) return;
    _subscriptions.Add(_LMR::LevelLoader::OnLoadLevelData.Connect(this, &StackManager::OnLoadLevelData));
    _subscriptions.Add(_LMR::LevelController::OnLoadLevelPart.Connect(this, &StackManager::OnLoadLevelPart));
    _subscriptions.Add(StackCharacter::ReachedExit.Connect(this, &StackManager::OnCharacterReachedExit));
    _subscriptions.Add(StackCharacter::Landed.Connect([this](StackCharacter&) { OnCharacterJumpDone(); }));
}

void StackManager::OnDisable() { _subscriptions.Clear(); }

// The level is lost, or the admission refuses: the character stays at the exit.
void StackManager::OnCharacterReachedExit(StackCharacter& character) {
    if (!EnqueueCharacter(&character)) character.TurnAway();
}

void StackManager::OnLoadLevelData(const _LMR::LevelData* /*levelData*/) { ResetRound(false); }

// A won part leaves the match mark set so nobody enters the row during the win pause; the next
// part must start with it cleared, or its characters would wait at the exit for ever.
void StackManager::OnLoadLevelPart(const _LMR::LevelData* /*levelData*/, const _LMR::LevelPartData* /*part*/,
                                   int /*partIndex*/) {
    ResetRound(true);
}

// Every level load starts part 0 as well, so only part starts open a new round: whichever of the
// two announcements comes first, the characters of the new part belong to the round they see.
void StackManager::ResetRound(bool newRound) {
    // A match or despawn routine of the previous part must not act on the new one.
    StopAllRoutines();
    _currentMatchList.clear();
    _isMatchRoutineRunning = false;
    ClearData();
    _dequeueCharacterTimer = 0.0f;
    _characterCount = 0;
    _loose = false;
    if (newRound) ++_round;
}

void StackManager::ClearData() {
    _currentStackList.clear();
    _pendingCharacterQueue.clear();
}

std::optional<engine::Vec3> StackManager::ExitPoint() const {
    if (!_mainWayPoint) return std::nullopt;
    return MainWayPointPosition();
}

engine::Vec3 StackManager::MainWayPointPosition() const {
    return _mainWayPoint ? _mainWayPoint->transform().Position() : engine::Vec3(0.0f);
}

engine::Vec3 StackManager::WayPointPosition(int index) const {
    if (index < 0 || index >= WayPointCount() || !_wayPoints[static_cast<size_t>(index)]) return MainWayPointPosition();
    return _wayPoints[static_cast<size_t>(index)]->transform().Position();
}

engine::Vec3 StackManager::GetMainJumpPosition(int gridPositionX) const {
    engine::Vec3 position = MainWayPointPosition();
    if (gridPositionX >= 6) position += engine::Right();
    else if (gridPositionX < 5) position -= engine::Right();
    return position;
}

int StackManager::GetWaypointIndex(const StackCharacter* character) const {
    auto it = std::find(_currentStackList.begin(), _currentStackList.end(), character);
    if (it == _currentStackList.end()) return static_cast<int>(_currentStackList.size()) - 1;
    return static_cast<int>(it - _currentStackList.begin());
}

std::string_view StackManager::TypeOf(const StackCharacter* character) {
    const _LMR::EntityType* type = character->Type();
    return type ? std::string_view(type->Type()) : std::string_view();
}

// ---- Admission ----

bool StackManager::EnqueueCharacter(StackCharacter* character) {
    if (character == nullptr || _loose) return false;
    // Set out before this part began (a restart or a part change while it walked).
    if (character->TripRound() != _round) return false;
    if (static_cast<int>(_currentStackList.size()) >= WayPointCount() && !_isMatchRoutineRunning &&
        !_currentMatchList.empty())
        return false;
    if (std::find(_pendingCharacterQueue.begin(), _pendingCharacterQueue.end(), character) !=
        _pendingCharacterQueue.end())
        return true;  // already waiting
    _pendingCharacterQueue.push_back(character);
    TakeWaitingCharacters();
    return true;
}

bool StackManager::CanTakeWaitingCharacter() const {
    return !_loose && _dequeueCharacterTimer <= 0.0f && !_isMatchRoutineRunning && _currentMatchList.empty() &&
           _characterCount < WayPointCount() && !_pendingCharacterQueue.empty();
}

// With a delay above 0 each entry restarts the timer, so this takes one character; with a delay
// of 0 it fills the free slots at once, and the rest keep waiting for a slot instead of for ever.
void StackManager::TakeWaitingCharacters() {
    while (CanTakeWaitingCharacter()) TakeFirstWaitingCharacter();
}

void StackManager::TakeFirstWaitingCharacter() {
    StackCharacter* character = _pendingCharacterQueue.front();
    _pendingCharacterQueue.erase(_pendingCharacterQueue.begin());
    ++_characterCount;
    InsertInRow(character);
    _dequeueCharacterTimer = _delayBetweenCharacterUnstack;
    if (!TryToMatch()) LoseCheck();
}

void StackManager::InsertInRow(StackCharacter* newcomer) {
    size_t insertAt = _currentStackList.size();
    std::string_view type = TypeOf(newcomer);
    for (size_t i = 0; i < _currentStackList.size(); ++i) {
        if (TypeOf(_currentStackList[i]) != type) continue;
        bool nextIsSameType = i + 1 < _currentStackList.size() && TypeOf(_currentStackList[i + 1]) == type;
        insertAt = nextIsSameType ? i + 2 : i + 1;
        break;
    }
    _currentStackList.insert(_currentStackList.begin() + static_cast<std::ptrdiff_t>(insertAt), newcomer);

    LoseCheck();
    if (_loose) return;  // the newcomer never gets its jump
    newcomer->SetCanJump(true);
    ReindexRow(newcomer);
}

void StackManager::ReindexRow(const StackCharacter* newcomer) {
    for (size_t i = 0; i < _currentStackList.size(); ++i) {
        StackCharacter* character = _currentStackList[i];
        if (character->WaypointIndex() != static_cast<int>(i))
            character->UpdateCellIndex(static_cast<int>(i), character != newcomer);
    }
}

// ---- Matching ----

bool StackManager::TryToMatch() {
    _groups.clear();
    int found = -1;
    for (size_t i = 0; i < _currentStackList.size() && found < 0; ++i) {
        std::string_view type = TypeOf(_currentStackList[i]);
        auto group = std::find_if(_groups.begin(), _groups.end(), [&](const TypeGroup& g) { return g.type == type; });
        if (group == _groups.end()) {
            _groups.push_back(TypeGroup{type});
            group = _groups.end() - 1;
        }
        group->members[group->count++] = static_cast<int>(i);
        if (group->count == 3) found = static_cast<int>(group - _groups.begin());
    }
    if (found < 0) return false;

    const TypeGroup& triple = _groups[static_cast<size_t>(found)];
    for (int k = 0; k < 3; ++k) _currentMatchList.push_back(_currentStackList[static_cast<size_t>(triple.members[k])]);
    // Remove from the back so the earlier indices stay valid.
    for (int k = 2; k >= 0; --k) _currentStackList.erase(_currentStackList.begin() + triple.members[k]);
    return true;
}

void StackManager::Update() {
    if (_dequeueCharacterTimer > 0.0f && !_isMatchRoutineRunning && _currentMatchList.empty() &&
        _characterCount < WayPointCount()) {
        _dequeueCharacterTimer -= engine::Time::DeltaTime();
    }
    TakeWaitingCharacters();

    if (!_currentMatchList.empty() && !_isMatchRoutineRunning) {
        _isMatchRoutineRunning = true;
        _dequeueCharacterTimer = 0.0f;
        StartRoutine(MatchRoutine());
    }
}

bool StackManager::AllMatchedHaveLanded() const {
    for (const StackCharacter* character : _currentMatchList)
        if (!character->IsUnstacked()) return false;
    return true;
}

engine::Routine StackManager::MatchRoutine() {
    StackGridLevelController* levelController = GetScene().Service<StackGridLevelController>();
    const bool isGoingToWin = levelController != nullptr && levelController->IsGoingToWin(_currentMatchList);

    engine::Transform* dock = _dock ? &_dock->transform() : nullptr;
    for (StackCharacter* character : _currentMatchList) character->transform().SetParent(dock, true);

    while (!AllMatchedHaveLanded()) co_await engine::NextFrame{};
    co_await engine::EndOfFrame{};

    for (StackCharacter* character : _currentMatchList) {
        if (auto* sound = GetScene().Service<_LMR::SoundManager>()) sound->PlayMatch();
        if (auto* haptics = GetScene().Service<_LMR::HapticsManager>())
            haptics->PlayPreset(engine::HapticPreset::MediumImpact);
        character->SetDespawning();
        if (CharacterVisual* visual = character->Visual()) visual->Match();
        --_characterCount;
    }
    StartRoutine(DespawnRoutine({_currentMatchList.begin(), _currentMatchList.end()}));

    if (_delayBetweenAnimAndRefresh > 0.0f) co_await engine::WaitSeconds{_delayBetweenAnimAndRefresh};

    ReindexRow(nullptr);
    _currentMatchList.clear();

    if (isGoingToWin) {
        // The mark stays set: nobody enters the row until the next part or level starts.
        if (auto* controller = GetScene().Service<_LMR::LevelController>()) controller->WinSequenceStart();
    } else {
        _isMatchRoutineRunning = false;
        TakeWaitingCharacters();
    }
}

engine::Routine StackManager::DespawnRoutine(
    std::vector<StackCharacter*, engine::RecyclingAllocator<StackCharacter*>> matched) {
    co_await engine::WaitSeconds{_delayBetweenAnimAndDespawn};
    engine::Transform* dock = _dock ? &_dock->transform() : nullptr;
    for (StackCharacter* character : matched) {
        if (auto* fx = GetScene().Service<_LMR::FxManager>())
            fx->SpawnFx("Poof", character->transform().Position(), engine::QuatIdentity(), dock, kPoofLifetime);
        if (auto* levelController = GetScene().Service<StackGridLevelController>())
            levelController->DespawnEntity(character, false);
    }
}

// ---- Losing ----

void StackManager::OnCharacterJumpDone() { LoseCheck(); }

void StackManager::LoseCheck() {
    if (_loose) return;
    int landed = 0;
    for (const StackCharacter* character : _currentStackList)
        if (character->IsArrivedInBox()) ++landed;
    if (landed >= WayPointCount() && !_isMatchRoutineRunning && _currentMatchList.empty()) LosePreparation();
}

void StackManager::LosePreparation() {
    _loose = true;
    StopAllRoutines();
    if (auto* controller = GetScene().Service<_LMR::LevelController>()) controller->LoseSequenceStart();
}
