/*
 * Relays a press of the UI button on the same object as a static event without data.
 */
#include "framework/ui/StartPlayingButton.h"

#include "engine/ui/Button.h"
#include "framework/ui/RequiredComponent.h"

namespace _LMR {

void StartPlayingButton::Awake() {
    // Fetched, or added when absent, before the subscription that needs it.
    _button = RequireComponent<engine::Button>(*this);
    _button->OnClick().Subscribe(this, &StartPlayingButton::OnClick);
}

void StartPlayingButton::OnDestroy() {
    if (_button) _button->OnClick().Unsubscribe(this, &StartPlayingButton::OnClick);
}

void StartPlayingButton::OnClick() { OnClicked.Raise(); }

}  // namespace _LMR
