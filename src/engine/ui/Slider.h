#pragma once
// A value between minValue and maxValue, set by a finger pressing or dragging along the slider
// (or along dragArea when one is set). A change of value raises OnValueChanged with the new value;
// setting the value it already has raises nothing, from code or from a finger alike, and
// SetValueWithoutNotify never raises. With wholeNumbers the value is rounded to an integer.
// When set, fillRect's and handleRect's anchors follow the value so the renderer shows it.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler {
public:
    float Value() const { return _value; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // 0 at minValue, 1 at maxValue (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    // Changing the range or wholeNumbers keeps the value inside it (raising the change if it moves).
    void SetMinValue(float value);
    void SetMaxValue(float value);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool value);

    SliderDirection Direction() const { return _direction; }
    void SetDirection(SliderDirection direction);

    void SetFillRect(RectTransform* fill);
    void SetHandleRect(RectTransform* handle);
    void SetDragArea(RectTransform* area) { _dragArea = area; }

    Event<float>& OnValueChanged() { return _onValueChanged; }

    void OnPointerDown(const PointerEvent& e) override;
    bool DragsImmediately() const override { return true; }
    void OnDrag(const PointerEvent& e) override;

private:
    void Set(float value, bool notify);
    float Constrain(float value) const;
    void SetFromScreenPoint(Vec2 point);
    void UpdateVisuals();

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    float _value = 0.0f;
    bool _wholeNumbers = false;
    SliderDirection _direction = SliderDirection::LeftToRight;
    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
    Ref<RectTransform> _dragArea;
    Event<float> _onValueChanged;
};

}  // namespace engine
