/*
 * Flips a state on click and updates the checkmark before listeners hear of the change.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::Set(bool on, bool notify) {
    if (on == _isOn) return;
    _isOn = on;
    UpdateCheckmark();
    if (notify) _onValueChanged.Raise(on);
}

void Toggle::SetCheckmark(Graphic* graphic) {
    _checkmark = graphic;
    // Shows the current state at once, since Set does nothing until the state changes.
    UpdateCheckmark();
}

void Toggle::UpdateCheckmark() {
    if (Graphic* g = _checkmark.Get()) g->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!_isOn);
}

}  // namespace engine
