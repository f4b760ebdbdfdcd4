#pragma once
// The buttons of the pages, one class per announcement. Any number of buttons of a class may sit
// on any page; they all raise the same class-wide event, and listeners cannot tell them apart.
//   GoHomeButton           -> the game manager goes to the home screen
//   InGameRestartButton    -> the level loader loads the current level again (in any state)
//   EndGameRestartButton   -> the same from an end page; ignored while the game is in play
//   EndGameContinueButton  -> the level loader moves on to the next level
//   ParametersButton       -> the in-game screen opens or closes the settings pop-up
// Each Clicked lives in framework/core/Announcements.h, so listeners need not include the UI.
#include "framework/core/Announcements.h"
#include "framework/ui/ButtonWithCallback.h"

namespace _LMR {

class GoHomeButton : public ButtonWithCallback, public GoHomeButtonEvents {
protected:
    void OnButtonClick() override;
};

class InGameRestartButton : public ButtonWithCallback, public InGameRestartButtonEvents {
protected:
    void OnButtonClick() override;
};

class EndGameRestartButton : public ButtonWithCallback, public EndGameRestartButtonEvents {
protected:
    void OnButtonClick() override;
};

class EndGameContinueButton : public ButtonWithCallback, public EndGameContinueButtonEvents {
protected:
    void OnButtonClick() override;
};

class ParametersButton : public ButtonWithCallback, public ParametersButtonEvents {
protected:
    void OnButtonClick() override;
};

}  // namespace _LMR
