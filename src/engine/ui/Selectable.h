#pragma once
// Base of the UI controls (Button, Slider, Toggle): an interactable switch that the canvas groups
// above can veto, and the pressed state while a finger holds it.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Selectable : public Component, public IPointerHandler {
public:
    // The control's own switch.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    // The own switch, every canvas group above allowing interaction, and the control active and enabled.
    bool IsInteractable() const;
    // A finger went down on the control while it was interactable and has not been lifted yet
    // (nor taken over by a drag of something else, such as the list the control sits in).
    bool IsPressed() const { return _pressed; }

    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;

protected:
    void OnDisable() override { _pressed = false; }

private:
    bool _interactable = true;
    bool _pressed = false;
};

}  // namespace engine
