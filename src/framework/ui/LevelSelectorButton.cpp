/*
 * Turns a press of the UI button on the same object into a static event carrying indexOffset.
 */
#include "framework/ui/LevelSelectorButton.h"

#include "engine/ui/Button.h"
#include "framework/ui/RequiredComponent.h"

namespace _LMR {

void LevelSelectorButton::Awake() {
    _button = RequireComponent<engine::Button>(*this);
    _button->OnClick().Subscribe(this, &LevelSelectorButton::OnClickButton);
}

void LevelSelectorButton::OnDestroy() {
    if (_button) _button->OnClick().Unsubscribe(this, &LevelSelectorButton::OnClickButton);
}

// The offset is read at the press, so a value changed after creation counts from the next press
// on.
void LevelSelectorButton::OnClickButton() { OnClick.Raise(indexOffset); }

}  // namespace _LMR
