#pragma once
// Scrolls a repeating picture (a background pattern) by moving the part of its texture shown.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class RawImage;
}

namespace _LMR {

class Scroller : public engine::Component {
public:
    // Designer values: the picture and its speed in texture units per second.
    engine::Ref<engine::RawImage> rawImage;
    float x = 0.0f;
    float y = 0.0f;

protected:
    void Update() override;
};

}  // namespace _LMR
