#include "game/StackCharacter.h"

#include <utility>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/services/Haptics.h"
#include "engine/tween/Tweens.h"
#include "framework/data/GameSettings.h"
#include "framework/data/GridEntitySpawnData.h"
#include "framework/feedback/FxManager.h"
#include "framework/feedback/HapticsManager.h"
#include "framework/grid/GridCell.h"
#include "framework/grid/GridManager.h"
#include "game/CharacterVisual.h"
#include "game/SlotRow.h"
#include "game/StackSoundManager.h"

namespace {

constexpr float kGroundHeight = 0.01f;     // at most this high: the bottom layer
constexpr float kArrivalDistance = 0.01f;  // closer than this: a path point is reached
constexpr float kStopTurnDuration = 0.25f;
constexpr float kWalkFxLifetime = 5.0f;
const engine::Vec3 kFacingCamera{0.0f, 180.0f, 0.0f};  // forward along world -z

engine::Vec3 MoveTowards(engine::Vec3 from, engine::Vec3 to, float maxStep) {
    engine::Vec3 delta = to - from;
    float distance = glm::length(delta);
    if (distance <= maxStep || distance == 0.0f) return to;
    return from + delta / distance * maxStep;
}

}  // namespace

void JumpQueue::push_back(engine::TweenSequence sequence) {
    if (_count < kInPlace) _inPlace[_count++] = sequence;
    else _more.push_back(sequence);
}

void JumpQueue::pop_front() {
    if (_count == 0) return;
    for (size_t i = 1; i < _count; ++i) _inPlace[i - 1] = _inPlace[i];
    if (_more.empty()) {
        --_count;
        return;
    }
    _inPlace[kInPlace - 1] = _more.front();
    _more.erase(_more.begin());
}

StackCharacter::StackCharacter() : GridEntity(static_cast<std::uint8_t>(kKind)) {}

void StackCharacter::Awake() { FindReferences(); }

void StackCharacter::FindReferences() {
    if (!_visual) _visual = gameObject().GetComponentInChildren<CharacterVisual>(true);
    if (!_collider) SetCollider(gameObject().GetComponent<engine::BoxCollider>());
}

void StackCharacter::SetCollider(engine::BoxCollider* collider) {
    _collider = collider;
    if (collider != nullptr && !_colliderOffsetCaptured) {
        _colliderOffset = collider->Center().y;
        _colliderOffsetCaptured = true;
    }
}

const SlotRow* StackCharacter::Row() const { return GetScene().Service<SlotRow>(); }

CharacterVisual* StackCharacter::Visual() {
    if (!_visual) FindReferences();
    return _visual.Get();
}

// ---- Setup and readiness ----

void StackCharacter::Initialize(const _LMR::EntitySpawnData& entitySpawnData) {
    FindReferences();
    CharacterVisual* visual = Visual();
    if (visual) visual->Clear();
    GridEntity::Initialize(entitySpawnData);
    _trip = TripState::InCell;
    SetIsReady(true);

    const auto* gridData = entitySpawnData.AsGrid();
    if (gridData != nullptr && gridData->fromOtherEntity) {
        if (visual) visual->SpawnFromOtherEntity();
        // Out of a pipe: the right axis points back along the way the pipe faces.
        const engine::Vec3 right(-static_cast<float>(gridData->pipeOrientation.x), 0.0f,
                                 -static_cast<float>(gridData->pipeOrientation.y));
        if (glm::length(right) > 0.0f) {
            const engine::Vec3 forward = glm::cross(right, engine::Up());
            transform().SetRotation(engine::LookRotation(glm::normalize(forward), engine::Up()));
        }
    } else {
        transform().SetEulerAngles(kFacingCamera);
    }
    if (const SlotRow* row = Row()) _spawnRound = row->Round();
    _canBeClicked = true;
}

bool StackCharacter::BelongsToCurrentRound() const {
    const SlotRow* row = Row();
    return row == nullptr || row->Round() == _spawnRound;
}

void StackCharacter::SetOffsetY(float inactiveOffsetY, float activeOffsetY, float colliderOffset) {
    _inactiveOffsetY = inactiveOffsetY;
    _activeOffsetY = activeOffsetY;
    if (_collider) _collider->SetCenter(engine::Vec3(0.0f, _colliderOffset - colliderOffset, 0.0f));
}

void StackCharacter::SetIsReady(bool value) {
    _isReady = value;
    if (CharacterVisual* visual = Visual()) visual->Switch(value);
    ApplyStateHeight();
    // The board's readiness pass only revisits stacks that changed: this one has.
    if (auto* grid = GetScene().Service<_LMR::GridManager>()) grid->NoteStackChanged(Cell());
}

void StackCharacter::ApplyStateHeight() {
    engine::Vec3 local = transform().LocalPosition();
    local.y = _isReady ? _activeOffsetY : _inactiveOffsetY;
    transform().SetLocalPosition(local);
}

void StackCharacter::CheckReady(std::span<_LMR::GridEntity* const> upperEntities) {
    const bool ready = SearchPath().has_value();
    _pathCursor = 0;
    SetIsReady(ready);
    for (_LMR::GridEntity* entity : upperEntities)
        if (auto* character = EntityAs<StackCharacter>(entity)) character->SetIsReady(ready);
}

// ---- The tap and the trip ----

bool StackCharacter::TryToInteract() {
    if (!_canBeClicked || !_isReady) return false;
    // Look for the way out before anything changes: a character that left its cell without a
    // path would stand on the board for good, unclickable.
    if (!SearchPath().has_value()) {
        engine::Log::Warning(
            fmt::format("Character '{}' found no path to the exit, the tap is refused", gameObject().Name()));
        return false;
    }
    _canBeClicked = false;
    if (const SlotRow* row = Row()) _tripRound = row->Round();
    StartRoutine(IGoStack());
    return true;
}

// The whole trip: walk, stop, announce the arrival at the exit, await the stack manager's answer,
// jump, await the landing, open, announce it. Every await resumes in the routine phase of the
// first frame its state holds, as routines do, in the order the routines were started.
engine::Routine StackCharacter::IGoStack() {
    Move();
    co_await engine::WaitUntil{[this] { return _trip != TripState::Walking; }};
    Stop();

    ReachedExit.Raise(*this);  // the manager may answer at once, inside the raise
    if (_trip == TripState::AtExit) co_await engine::WaitUntil{[this] { return _trip != TripState::AtExit; }};
    if (_trip != TripState::SlotGranted) co_return;  // turned away: stays at the exit

    MainJump();
    if (!IsArrivedInBox()) co_await engine::WaitUntil{[this] { return IsArrivedInBox(); }};
    Unstack();
    Landed.Raise(*this);
}

void StackCharacter::SetCanJump(bool value) {
    if (value && _trip == TripState::AtExit) _trip = TripState::SlotGranted;
    else if (!value && _trip == TripState::SlotGranted) _trip = TripState::AtExit;
}

void StackCharacter::TurnAway() {
    if (_trip == TripState::AtExit) _trip = TripState::TurnedAway;
}

void StackCharacter::Move() {
    const engine::Scene& scene = GetScene();
    if (auto* sounds = scene.Service<StackSoundManager>()) sounds->PlayTouch();
    if (auto* haptics = scene.Service<_LMR::HapticsManager>()) haptics->PlayPreset(engine::HapticPreset::LightImpact);
    if (auto* fx = scene.Service<_LMR::FxManager>())
        fx->SpawnFx("Walk", transform().Position(), engine::QuatIdentity(), nullptr, kWalkFxLifetime);

    if (Cell() != nullptr) Cell()->Remove(this);
    if (CharacterVisual* visual = Visual()) visual->MoveAnim();

    if (transform().Position().y <= kGroundHeight && Cell() != nullptr) {
        if (auto* grid = scene.Service<_LMR::GridManager>()) grid->SetCellWalkableTo(Cell()->GridPosition(), true);
    }

    _trip = TripState::Walking;
    // The tap found a path a moment ago; freeing the cell only opens more ways, but should the
    // search fail anyway, the character walks the path it was sent with.
    std::optional<Path> sentWith = _path;
    SearchPath();
    if (!_path && sentWith) _path = std::move(sentWith);
    _pathCursor = 0;
}

int StackCharacter::RemainingPathPoints() const {
    if (!_path || _pathCursor >= _path->size()) return 0;
    return static_cast<int>(_path->size() - _pathCursor);
}

bool StackCharacter::TripIsStale() const {
    const SlotRow* row = Row();
    return row != nullptr && row->Round() != _tripRound;
}

void StackCharacter::Update() {
    if (_trip != TripState::Walking) return;
    // The level or part it set out in is over: stop where it is.
    if (TripIsStale() || !_path || _pathCursor >= _path->size()) {
        _trip = TripState::AtExit;
        return;
    }
    const engine::Vec3 point = (*_path)[_pathCursor];
    const engine::Vec3 position = transform().Position();
    const engine::Vec3 aim(point.x, position.y, point.z);
    const engine::Vec3 next = MoveTowards(position, aim, _speed * engine::Time::DeltaTime());
    if (glm::length(next - aim) < kArrivalDistance) {
        transform().SetPosition(aim);
        ++_pathCursor;  // one point per frame at most
    } else {
        transform().SetPosition(next);
    }
}

void StackCharacter::LateUpdate() {
    // Each layer keeps its own height above the cell it left, so a tower keeps its shape.
    if (_trip == TripState::Walking) ApplyStateHeight();
}

void StackCharacter::Stop() {
    if (CharacterVisual* visual = Visual()) visual->Stop();
    if (_trip == TripState::Walking) _trip = TripState::AtExit;
    engine::Tweens::Rotate(transform(), kFacingCamera, kStopTurnDuration, engine::RotateMode::Fast);
}

void StackCharacter::Unstack() {
    if (CharacterVisual* visual = Visual()) visual->OpenClose();
    _trip = TripState::InRow;
}

// ---- Jumps ----

bool StackCharacter::TryGetSlotPosition(engine::Vec3& position) const {
    const SlotRow* row = Row();
    if (row == nullptr || _waypointIndex < 0 || _waypointIndex >= row->WayPointCount()) return false;
    position = row->WayPointPosition(_waypointIndex);
    return true;
}

void StackCharacter::MainJump() {
    engine::Vec3 target;
    if (!TryGetSlotPosition(target)) return;
    const _LMR::GameSettings::JumpParameters jump =
        _gameSettings ? _gameSettings->MainJump : _LMR::GameSettings::JumpParameters{};
    engine::TweenSequence sequence = engine::Tweens::Sequence();
    sequence.Append(engine::Tweens::Rotate(transform(), kFacingCamera, jump.Delay, engine::RotateMode::Fast));
    sequence.Append(
        engine::Tweens::Jump(transform(), target, jump.Force, 1, jump.Duration).SetEase(jump.Curve).OnComplete([this] {
            OnMainJumpLanded();
        }));
    _trip = TripState::Jumping;
    AppendTween(sequence);
}

// A jump ended in the slot: the first landing moves the trip on; later ones leave it in the row.
void StackCharacter::OnJumpEnded() {
    if (_trip == TripState::Jumping) _trip = TripState::Landed;
}

void StackCharacter::OnMainJumpLanded() {
    OnJumpEnded();
    if (auto* sounds = GetScene().Service<StackSoundManager>()) sounds->PlayArriveOnDock();
    JumpSucceed.Raise(_waypointIndex);
}

void StackCharacter::SideJump() {
    engine::Vec3 target;
    if (!TryGetSlotPosition(target)) return;
    const _LMR::GameSettings::JumpParameters jump =
        _gameSettings ? _gameSettings->SideJump : _LMR::GameSettings::JumpParameters{};
    engine::Tween hop = engine::Tweens::Jump(transform(), target, jump.Force, 1, jump.Duration).SetEase(jump.Curve);
    AppendTween(hop, [this] {
        OnJumpEnded();
        JumpSucceed.Raise(_waypointIndex);
    });
}

void StackCharacter::UpdateCellIndex(int index, bool performSideJump) {
    if (index == _waypointIndex) return;
    _waypointIndex = index;
    // Before its main jump the character has not left the exit: that jump reads the new slot.
    if (performSideJump && _trip >= TripState::Jumping) SideJump();
}

void StackCharacter::AppendTween(engine::Tween tween, engine::Callback callback, float delay) {
    engine::TweenSequence sequence = engine::Tweens::Sequence();
    sequence.Append(tween).SetDelay(delay).Paused();
    const engine::TweenId id = sequence.Id();
    sequence.OnComplete([this, id, callback = std::move(callback)] { OnQueuedJumpComplete(id, callback); });
    _animationQueue.push_back(sequence);
    if (_animationQueue.size() == 1) sequence.Play();
}

void StackCharacter::OnQueuedJumpComplete(engine::TweenId sequence, const engine::Callback& callback) {
    if (!_animationQueue.empty() && _animationQueue.front().Id() == sequence) {
        _animationQueue.pop_front();
        if (!_animationQueue.empty()) _animationQueue.front().Play();
    }
    if (callback) callback();
}

// ---- Despawn ----

void StackCharacter::SetDespawning() {
    _isDespawning = true;
    // Completed from a list of its own, so the jumps' callbacks see an empty queue.
    JumpQueue completing = std::move(_animationQueue);
    _animationQueue.clear();
    for (size_t i = 0; i < completing.size(); ++i) completing[i].Complete();
}

void StackCharacter::OnDespawn() {
    GridEntity::OnDespawn();
    StopAllRoutines();
    // Nothing of this trip may play on once the character is reused.
    for (size_t i = 0; i < _animationQueue.size(); ++i) _animationQueue[i].Kill(false);
    _animationQueue.clear();
    engine::Tweens::KillTweensOf(gameObject());
    _path.reset();
    _pathCursor = 0;
    _trip = TripState::InCell;
    _isDespawning = false;
    _canBeClicked = false;
    _waypointIndex = -1;
    if (CharacterVisual* visual = Visual()) visual->Clear();
}
