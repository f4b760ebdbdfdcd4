#pragma once
// A sub-page of a multi-page menu: a fade page with a button that moves the menu on. A press of
// the button raises OnButtonClick.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "framework/ui/UIPageFade.h"

namespace engine {
class Button;
}

namespace _LMR {

class UIPageFadeWithButton : public UIPageFade {
public:
    // Authored; when unset, the first button among the page's descendants.
    engine::Ref<engine::Button> button;

    engine::SubscriptionId SubscribeOnButtonClick(std::function<void()> handler) {
        return _onButtonClick.Subscribe(std::move(handler));
    }
    void UnsubscribeOnButtonClick(engine::SubscriptionId id) { _onButtonClick.Unsubscribe(id); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void _OnButtonClick();

    engine::Event<> _onButtonClick;
    engine::Ref<engine::Button> _listenedButton;
    engine::SubscriptionId _clickSubscription = 0;
};

}  // namespace _LMR
