#pragma once
// One numbered marker of the progression strip; the selected one grows a little.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace _LMR {

class ProgressionUIElement : public engine::Component {
public:
    float selectedScale = 1.2f;
    float scaleDuration = 0.2f;
    engine::Ref<engine::Text> text;

    void SetNumberText(int number);
    // Tweens the marker's size to its created size times selectedScale, or back to it.
    void SetSelected(bool value);

    engine::Vec2 DefaultSize() const { return _defaultSize; }

protected:
    void Awake() override;

private:
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Vec2 _defaultSize{0.0f};
};

}  // namespace _LMR
