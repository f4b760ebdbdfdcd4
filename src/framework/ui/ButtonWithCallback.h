#pragma once
// Base of the buttons that announce a press to the whole game: the UI button on the same object
// calls OnButtonClick, and each subclass raises its own class-wide event from there. The buttons
// never call the game; managers listen to the events.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

namespace _LMR {

class ButtonWithCallback : public engine::Component {
public:
    engine::Button* GetButton() const { return _button.Get(); }

protected:
    // Takes the UI button of the object (adding one when it has none) and listens to its presses.
    void Awake() override;
    void OnDestroy() override;
    virtual void OnButtonClick() = 0;

    engine::Ref<engine::Button> _button;
};

}  // namespace _LMR
