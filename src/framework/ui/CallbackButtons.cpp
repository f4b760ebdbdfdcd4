#include "framework/ui/CallbackButtons.h"

#include "framework/level/GameManager.h"

namespace _LMR {

void GoHomeButton::OnButtonClick() { Clicked.Raise(); }

void InGameRestartButton::OnButtonClick() { Clicked.Raise(); }

void EndGameRestartButton::OnButtonClick() {
    // An end page's restart can still be pressed while that page fades out into play.
    if (GameManager::CurrentState() == GameState::InGame) return;
    Clicked.Raise();
}

void EndGameContinueButton::OnButtonClick() { Clicked.Raise(); }

void ParametersButton::OnButtonClick() { Clicked.Raise(); }

}  // namespace _LMR
