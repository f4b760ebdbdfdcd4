/*
 * Ties the button's click event to the subclass hook for the life of the component; on destruction
 * the handler is removed only if the button still exists.
 */
#include "framework/ui/ButtonWithCallback.h"

#include "engine/ui/Button.h"
#include "framework/ui/RequiredComponent.h"

namespace _LMR {

void ButtonWithCallback::Awake() {
    _button = RequireComponent<engine::Button>(*this);
    _button->OnClick().Subscribe(this, &ButtonWithCallback::OnButtonClick);
}

void ButtonWithCallback::OnDestroy() {
    if (_button) _button->OnClick().Unsubscribe(this, &ButtonWithCallback::OnButtonClick);
}

}  // namespace _LMR
