#pragma once
// The home screen's "Level N" line: the level the Play button starts (the saved level, counted
// from 1 as the in-game display does). Refreshed on the first frame and at every show of `page`.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace _LMR {

class UIPage;

class HomeLevelLabel : public engine::Component {
public:
    // Authored.
    engine::Ref<engine::Text> text;
    engine::Ref<UIPage> page;
    std::string prefix = "Level ";

    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override { Refresh(); }

private:
    engine::Ref<UIPage> _listenedPage;
    engine::SubscriptionId _showSubscription = 0;
};

}  // namespace _LMR
