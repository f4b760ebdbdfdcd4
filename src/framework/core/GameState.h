#pragma once
// The game's global state; the UI shows one page per state.
#include <array>
#include <cstdint>
#include <string_view>

namespace _LMR {

enum class GameState : int32_t {
    Home = 0,     // home screen, no level being played
    InGame = 1,   // a level is loaded and being played
    EndWin = 2,   // the current level was cleared
    EndLose = 3,  // the current level was failed
};

constexpr std::array<GameState, 4> EnumValueList(GameState) {
    return {GameState::Home, GameState::InGame, GameState::EndWin, GameState::EndLose};
}

// "Home", "InGame", "EndWin", "EndLose". Throws std::out_of_range naming "gameState" otherwise.
std::string_view GameStateName(GameState gameState);

}  // namespace _LMR
