/*
 * Decides whether a control may respond now and tracks its pressed state.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && ResolveCanvasGroups(gameObject()).interactable;
}

// A press begun while not interactable stays unpressed, even if the control becomes interactable
// before release.
void Selectable::OnPointerDown(const PointerEvent&) { _pressed = IsInteractable(); }

void Selectable::OnPointerUp(const PointerEvent&) { _pressed = false; }

}  // namespace engine
