/*
 * Forwards presses of one button to the page's own event, through which a menu listens without
 * knowing the button.
 */
#include "framework/ui/UIPageFadeWithButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace _LMR {

void UIPageFadeWithButton::Awake() {
    UIPageFade::Awake();
    if (!button) button = gameObject().GetComponentInChildren<engine::Button>(true);
    if (engine::Button* b = button.Get()) {
        _clickSubscription = b->OnClick().Subscribe([this] { _OnButtonClick(); });
        // Remembers the button actually subscribed to, since the public button field can be
        // reassigned before OnDestroy.
        _listenedButton = b;
    }
}

void UIPageFadeWithButton::OnDestroy() {
    if (engine::Button* b = _listenedButton.Get()) b->OnClick().Unsubscribe(_clickSubscription);
}

void UIPageFadeWithButton::_OnButtonClick() { _onButtonClick.Raise(); }

}  // namespace _LMR
