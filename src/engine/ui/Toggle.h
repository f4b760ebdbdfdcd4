#pragma once
// An on/off switch flipped by a click. A change raises OnValueChanged with the new state; setting
// the state it already has raises nothing, and SetIsOnWithoutNotify never raises. The optional
// checkmark graphic is enabled exactly while the toggle is on.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;

class Toggle : public Selectable {
public:
    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    void SetCheckmark(Graphic* graphic);

    Event<bool>& OnValueChanged() { return _onValueChanged; }

    void OnPointerClick(const PointerEvent&) override;

private:
    void Set(bool on, bool notify);
    void UpdateCheckmark();

    bool _isOn = true;
    Ref<Graphic> _checkmark;
    Event<bool> _onValueChanged;
};

}  // namespace engine
