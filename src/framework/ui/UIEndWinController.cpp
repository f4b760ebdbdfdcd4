/*
 * Rewrites the win title when the delayed level-cleared event arrives, taking the number from the
 * loader and not from the event.
 */
#include "framework/ui/UIEndWinController.h"

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "framework/level/LevelController.h"
#include "framework/level/LevelLoader.h"

namespace _LMR {

void UIEndWinController::OnEnable() {
    // Heard only while enabled, so this component must be enabled before the event is raised for
    // the title to change.
    LevelController::LevelClearedPostDelay.Subscribe(this, &UIEndWinController::OnLevelClearEnd);
}

void UIEndWinController::OnDisable() {
    LevelController::LevelClearedPostDelay.Unsubscribe(this, &UIEndWinController::OnLevelClearEnd);
}

void UIEndWinController::OnLevelClearEnd(const LevelData*, LevelController*) {
    if (winText) winText->SetText(fmt::format("Level {} cleared!", LevelLoader::GlobalLevelIndex() + 1));
}

}  // namespace _LMR
