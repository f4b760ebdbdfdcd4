#pragma once
// A hand graphic that follows the mouse pointer and shrinks while the primary button is held, so
// that taps show on screen in recordings of the game.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace _LMR {

class AdsHandController : public engine::Component {
public:
    // Authored: the hand graphic and its local scale while the button is held.
    engine::Ref<engine::RectTransform> hand;
    engine::Vec3 fingerDownScale{0.75f, 0.75f, 0.75f};

    engine::Vec3 HandDefaultScale() const { return _handDefaultScale; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vec3 _handDefaultScale{1.0f};
};

}  // namespace _LMR
