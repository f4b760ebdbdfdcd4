/*
 * Raises the click event, checking interactability at the moment of the click.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) _onClick.Raise();
}

}  // namespace engine
