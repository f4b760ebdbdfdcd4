#pragma once
// The home screen's "How to play" walk-through: a multi-page menu that starts again from its
// first card every time its page is shown, and when the replay button is pressed (the button
// sits under the menu, so it is reachable once the walk-through has hidden itself).
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "framework/ui/UIMultiPageMenu.h"

namespace engine {
class Button;
}

namespace _LMR {

class UIPage;

class HomeHowToPlayMenu : public UIMultiPageMenu {
public:
    // Authored.
    engine::Ref<UIPage> replayOnShowOf;
    engine::Ref<engine::Button> replayButton;

    // Shows the menu and its first card.
    void Replay();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<UIPage> _listenedPage;
    engine::Ref<engine::Button> _listenedButton;
    engine::SubscriptionId _showSubscription = 0;
    engine::SubscriptionId _clickSubscription = 0;
};

}  // namespace _LMR
