/*
 * Flips the pop-up object's active state on each press announced by the static settings-button
 * event.
 */
#include "framework/ui/UIInGameScreenManager.h"

#include "framework/ui/CallbackButtons.h"

namespace _LMR {

void UIInGameScreenManager::Awake() {
    ParametersButton::Clicked.Subscribe(this, &UIInGameScreenManager::OnParametersButtonClicked);
}

void UIInGameScreenManager::OnDestroy() {
    ParametersButton::Clicked.Unsubscribe(this, &UIInGameScreenManager::OnParametersButtonClicked);
}

void UIInGameScreenManager::OnParametersButtonClicked() {
    // The state is read from the object at each press, so a pop-up closed by its own buttons opens
    // again on the next one.
    if (engine::GameObject* popUp = _parametersPopUp.Get()) popUp->SetActive(!popUp->ActiveSelf());
}

}  // namespace _LMR
