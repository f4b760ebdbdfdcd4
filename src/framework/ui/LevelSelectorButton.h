#pragma once
// A button that asks for a level relative to the player's position: it announces its offset
// (1 unless the designer set another) to whoever listens.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/core/ClassEvent.h"

namespace engine {
class Button;
}

namespace _LMR {

class LevelSelectorButton : public engine::Component {
public:
    static inline ClassEvent<LevelSelectorButton, int> OnClick;

    int indexOffset = 1;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnClickButton();

    engine::Ref<engine::Button> _button;
};

}  // namespace _LMR
