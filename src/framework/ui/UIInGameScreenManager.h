#pragma once
// The play screen's settings switch: each press of a settings button opens the settings pop-up
// when it is closed and closes it when it is open. It listens for its whole life, even while
// its page is hidden.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace _LMR {

class UIInGameScreenManager : public engine::Component {
public:
    void SetParametersPopUp(engine::GameObject* popUp) { _parametersPopUp = popUp; }
    engine::GameObject* ParametersPopUp() const { return _parametersPopUp.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnParametersButtonClicked();

    engine::Ref<engine::GameObject> _parametersPopUp;
};

}  // namespace _LMR
