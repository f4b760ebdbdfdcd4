#pragma once
// Warns when the slot row is down to its last free slot: the slots glow, pulsing between their
// own colour and `glowColor`, and a tick plays once as the row gets there. The glow goes as soon
// as a match frees slots again, the row fills up, or a new part or level empties it.
//
// Counted on the row as the stack manager holds it: characters that took a slot (landed or still
// jumping), a completed triple leaving it at once.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class MeshRenderer;
}

class StackRowWarning : public engine::Component {
public:
    // Authored: the slots' looks that glow, the glow and its pulse.
    std::vector<engine::Ref<engine::MeshRenderer>> slotLooks;
    engine::Color glowColor{1.0f, 0.55f, 0.35f, 1.0f};
    float pulsesPerSecond = 1.6f;

    // The row holds all but one of its slots.
    bool Warning() const { return _warning; }

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void SetWarning(bool on);

    bool _warning = false;
    float _since = 0.0f;
    std::vector<engine::Color> _ownColors;
};
