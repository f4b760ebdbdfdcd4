/*
 * Maps each state to a string literal, so the returned view never dangles.
 */
#include "framework/core/GameState.h"

#include "framework/utils/OutOfRange.h"

namespace _LMR {

std::string_view GameStateName(GameState gameState) {
    switch (gameState) {
        case GameState::Home:
            return "Home";
        case GameState::InGame:
            return "InGame";
        case GameState::EndWin:
            return "EndWin";
        case GameState::EndLose:
            return "EndLose";
    }
    // Reached only by a value outside the enum, such as a cast 4.
    ThrowArgumentOutOfRange("gameState", static_cast<long long>(gameState));
}

}  // namespace _LMR
