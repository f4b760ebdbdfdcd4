/*
 * Steps through the parts of one level, driven by the loader's event, by the win and lose calls
 * and by timed routines. A load copies the part list and starts part 0. A win or a loss reports
 * the part's outcome and starts a routine, which after its wait moves to the next part or raises a
 * closing event. The routine handles are kept so that the next load can stop them. A null
 * _levelPartData means that no part is being played, and the win, lose and advance calls then do
 * nothing.
 */
#include "framework/level/LevelController.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "framework/core/Announcements.h"
#include "framework/data/LevelData.h"
#include "framework/level/GameManager.h"
#include "framework/level/LevelLoader.h"
#include "framework/level/PlayerController.h"

namespace _LMR {

void LevelController::OnEnable() {
    if (!IsRegisteredInstance()) return;  // a refused duplicate listens to nothing
    _onLoadLevelData = LevelLoader::OnLoadLevelData.Connect(this, &LevelController::OnLoadLevelData);
}

void LevelController::OnDisable() { _onLoadLevelData.Disconnect(); }

void LevelController::OnLoadLevelData(const LevelData* levelData) {
    if (levelData == nullptr) return;
    // The previous level's pauses must not finish on this one.
    CancelPendingSequences();
    _levelData = levelData;
    std::span<const LevelPartData* const> parts = levelData->LevelParts();
    // Copies only the pointers, so the part objects must stay alive while the level is played.
    _levelParts.assign(parts.begin(), parts.end());
    _currentLevelPartIndex = 0;
    // Stays null when the level has no parts, so later win and lose calls return early instead of
    // acting on the previous level's part.
    _levelPartData = nullptr;
    _partOutcomeReported = false;
    if (_levelParts.empty()) {
        engine::Log::Error(fmt::format("Level '{}' has no level parts to play", levelData->Name()));
        return;
    }
    LoadLevelPart();
}

void LevelController::LoadLevelPart() {
    // Needs an index within 0 .. LevelPartCount() - 1; both callers check this before they call.
    _levelPartData = _levelParts[static_cast<size_t>(_currentLevelPartIndex)];
    // Cleared before the event, so an outcome reported by a listener during the event counts for
    // the new part.
    _partOutcomeReported = false;
    OnLoadLevelPart.Raise(_levelData, _levelPartData, _currentLevelPartIndex);
}

void LevelController::WinSequenceStart() {
    if (_levelPartData == nullptr) return;  // no part is being played
    ReportPartOutcome(OnClearLevelPart);
    if (partWinFX && !IsLastLevelPart()) {
        partWinFX->Play();
    } else if (levelWinFX) {
        // Also reached before the last part when partWinFX is empty. The sprite feedback comes
        // only together with this effect.
        levelWinFX->Play();
        ShowSpriteFeedback();
    }
    KeepSequence(StartRoutine(WinRoutine()));
}

engine::Routine LevelController::WinRoutine() {
    // The pause length is chosen before the wait begins. With three parts, index 1 gives
    // waitBeforeNextLevelPart and index 2, the last, gives waitBeforeWin.
    co_await engine::WaitSeconds{IsLastLevelPart() ? waitBeforeWin : waitBeforeNextLevelPart};
    LaunchNextLevelPart();
}

void LevelController::LaunchNextLevelPart() {
    if (_levelPartData == nullptr) return;  // no part is being played
    ++_currentLevelPartIndex;
    if (_currentLevelPartIndex < LevelPartCount()) {
        LoadLevelPart();
    } else {
        // The index stays past the last part until the next level load.
        LevelClearedPostDelay.Raise(_levelData, this);
    }
}

void LevelController::Win() { LevelClearedPostDelay.Raise(_levelData, this); }

void LevelController::LoseSequenceStart() {
    if (_levelPartData == nullptr) return;  // no part is being played
    ReportPartOutcome(OnFailLevelPart);
    BlockPlayerInput();
    KeepSequence(StartRoutine(LoseRoutine()));
}

engine::Routine LevelController::LoseRoutine() {
    co_await engine::WaitSeconds{waitBeforeLose};
    Lose();
}

void LevelController::Lose() {
    // Once the game is in EndLose a further loss is only logged, so the failure is not announced
    // again.
    if (GameManager::CurrentState() == GameState::EndLose) {
        engine::Log::Warning("Level already failed");
        return;
    }
    LevelFailedPostDelay.Raise(_levelData, this);
}

void LevelController::BlockPlayerInput() { PlayerController::BlockInput = true; }

void LevelController::Update() { HandleDeveloperKeys(); }

void LevelController::HandleDeveloperKeys() {
    // Each key checks the state itself: Return may already have ended the level this frame.
    auto inGame = [] { return GameManager::CurrentState() == GameState::InGame; };
    if (inGame() && engine::Input::GetKeyDown(engine::Key::Return)) LevelClearedPostDelay.Raise(_levelData, this);
    if (inGame() && engine::Input::GetKeyDown(engine::Key::F)) ShowSpriteFeedback();
    if (inGame() && engine::Input::GetKeyDown(engine::Key::P)) LaunchNextLevelPart();
}

void LevelController::ReportPartOutcome(LevelPartEvent& outcome) {
    if (_partOutcomeReported) return;
    // Set before the event is raised, so a listener that reports an outcome in turn is ignored.
    _partOutcomeReported = true;
    outcome.Raise(_levelData, _levelPartData, _currentLevelPartIndex);
}

void LevelController::KeepSequence(engine::RoutineHandle handle) {
    // Drops the handles of finished routines first, so the list doesn't grow with each part
    // played.
    _pendingSequences.erase(std::remove_if(_pendingSequences.begin(), _pendingSequences.end(),
                                           [](const engine::RoutineHandle& h) { return !h.IsRunning(); }),
                            _pendingSequences.end());
    if (handle.IsRunning()) _pendingSequences.push_back(std::move(handle));
}

void LevelController::CancelPendingSequences() {
    for (const engine::RoutineHandle& handle : _pendingSequences) StopRoutine(handle);
    _pendingSequences.clear();
}

void LevelController::ShowSpriteFeedback() { InGameFeedbackTextEvents::ShowSpriteFeedback.Raise(); }

}  // namespace _LMR
