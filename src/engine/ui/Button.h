#pragma once
// A press-and-release control. OnClick is raised when a finger lifts over the same button it
// went down on, while the button is interactable (its own switch and every canvas group above).
// The button is reached through a graphic that takes raycasts on its object or below it.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Event<>& OnClick() { return _onClick; }

    void OnPointerClick(const PointerEvent&) override;

private:
    Event<> _onClick;
};

}  // namespace engine
