/*
 * Turns level and button events into one global game state and raises GameStateChanged when it
 * really changes. The handlers connected in OnEnable lead to SetGameState, which compares, stores
 * and then announces. The state is static, so it outlives the component and needs the reset hook
 * to return to Home.
 */
#include "framework/level/GameManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "framework/core/Announcements.h"
#include "framework/level/LevelController.h"
#include "framework/level/LevelLoader.h"

namespace _LMR {

GameState GameManager::s_currentState = GameState::Home;

// A friend of GameManager, so that the hook below can reach the private state. It assigns
// directly, and no GameStateChanged is raised.
struct GameManagerStateReset {
    static void Reset() { GameManager::s_currentState = GameState::Home; }
};

namespace {
engine::ResetHook resetGameState([] { GameManagerStateReset::Reset(); });
constexpr int kTargetFrameRate = 60;
}  // namespace

void GameManager::OnEnable() {
    if (!IsRegisteredInstance()) return;  // a refused duplicate listens to nothing
    _subscriptions.Add(LevelLoader::OnLoadLevelData.Connect(this, &GameManager::OnLoadLevelData));
    _subscriptions.Add(LevelController::LevelClearedPostDelay.Connect(this, &GameManager::OnLevelCleared));
    _subscriptions.Add(LevelController::LevelFailedPostDelay.Connect(this, &GameManager::OnLevelFailed));
    _subscriptions.Add(GoHomeButtonEvents::Clicked.Connect(this, &GameManager::OnClickedGoHomeButton));
}

void GameManager::OnDisable() { _subscriptions.Clear(); }

void GameManager::Start() {
    engine::Time::SetTargetFrameRate(kTargetFrameRate);
    // Coming from Home, the default InGame counts as a change and is announced; an initial state
    // equal to the current one raises nothing.
    SetGameState(_initialGameState);
}

void GameManager::OnLoadLevelData(const LevelData* levelData) {
    if (levelData != nullptr) SetGameState(GameState::InGame);
}

void GameManager::OnLevelCleared(const LevelData*, LevelController*) { SetGameState(GameState::EndWin); }
void GameManager::OnLevelFailed(const LevelData*, LevelController*) { SetGameState(GameState::EndLose); }
void GameManager::OnClickedGoHomeButton() {
    // Home from a cleared level moves on as Continue would, before the home screen shows: its
    // level line and Play are then the next level, not the one just won again.
    if (s_currentState == GameState::EndWin) LevelLoader::AdvancePastClearedLevel();
    SetGameState(GameState::Home);
}

void GameManager::SetGameState(GameState gameState) {
    if (gameState == s_currentState) {
        engine::Log::Info("Game state already set to " + std::string(GameStateName(gameState)));
        return;
    }
    // Stored before raising, so a listener that reads CurrentState already sees the new state.
    s_currentState = gameState;
    GameStateChanged.Raise(gameState);
}

}  // namespace _LMR
