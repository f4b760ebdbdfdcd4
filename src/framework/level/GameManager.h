#pragma once
// Holds the game's global state and announces every change. The level flow drives the changes:
// a loaded level means InGame, the level controller's cleared and failed announcements mean
// EndWin and EndLose, the Home button means Home.
#include "engine/core/Event.h"
#include "framework/core/GameState.h"
#include "framework/core/SingletonBehaviour.h"

namespace _LMR {

class LevelData;
class LevelController;

class GameManager : public SingletonBehaviour<GameManager> {
public:
    // The state entered on the first frame; also read by the level loader and the UI manager.
    GameState InitialGameState() const { return _initialGameState; }

    // Home until the first change.
    static GameState CurrentState() { return s_currentState; }

    // Raised after each change of CurrentState with the new state.
    static inline engine::Event<GameState> GameStateChanged;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // A loaded level puts the game in play; an announcement without a level changes nothing.
    virtual void OnLoadLevelData(const LevelData* levelData);
    void Start() override;

    // The only writer of CurrentState. Setting the current state again logs and raises nothing.
    static void SetGameState(GameState gameState);

    void OnLevelCleared(const LevelData* levelData, LevelController* levelController);
    void OnLevelFailed(const LevelData* levelData, LevelController* levelController);
    void OnClickedGoHomeButton();

private:
    friend struct GameManagerStateReset;

    GameState _initialGameState = GameState::InGame;
    static GameState s_currentState;
    engine::Connections _subscriptions;  // from OnEnable to OnDisable
};

}  // namespace _LMR
