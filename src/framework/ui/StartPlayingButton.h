#pragma once
// The home screen's play button: announces the wish to start playing.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/core/ClassEvent.h"

namespace engine {
class Button;
}

namespace _LMR {

class StartPlayingButton : public engine::Component {
public:
    static inline ClassEvent<StartPlayingButton> OnClicked;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnClick();

    engine::Ref<engine::Button> _button;
};

}  // namespace _LMR
