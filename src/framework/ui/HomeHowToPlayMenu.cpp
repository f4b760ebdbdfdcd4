/*
 * Connects two triggers, the page being shown and the replay button, to the same Replay while
 * enabled. The base menu is enabled first and disabled last, so both subscriptions lie within its
 * enabled time. The page and button actually subscribed to are remembered, so disabling reaches
 * those even if the authored fields have changed.
 */
#include "framework/ui/HomeHowToPlayMenu.h"

#include "engine/ui/Button.h"
#include "framework/ui/UIPage.h"

namespace _LMR {

void HomeHowToPlayMenu::OnEnable() {
    UIMultiPageMenu::OnEnable();
    if (UIPage* page = replayOnShowOf.Get()) {
        _showSubscription = page->OnShow.Subscribe([this] { Replay(); });
        _listenedPage = page;
    }
    if (engine::Button* button = replayButton.Get()) {
        _clickSubscription = button->OnClick().Subscribe([this] { Replay(); });
        _listenedButton = button;
    }
}

void HomeHowToPlayMenu::OnDisable() {
    if (UIPage* page = _listenedPage.Get()) page->OnShow.Unsubscribe(_showSubscription);
    if (engine::Button* button = _listenedButton.Get()) button->OnClick().Unsubscribe(_clickSubscription);
    _listenedPage.Reset();
    _listenedButton.Reset();
    UIMultiPageMenu::OnDisable();
}

void HomeHowToPlayMenu::Replay() {
    Show();
    _Show(false);
}

}  // namespace _LMR
