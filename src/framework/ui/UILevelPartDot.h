#pragma once
// One dot of the level-part row: all its images take the active colour for parts reached, the
// inactive colour for parts still ahead.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

namespace _LMR {

class UILevelPartDot : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> images;
    engine::Color activeColor = engine::Color::White();
    engine::Color inactiveColor{1.0f, 1.0f, 1.0f, 0.35f};

    void SetImages(bool active);
};

}  // namespace _LMR
