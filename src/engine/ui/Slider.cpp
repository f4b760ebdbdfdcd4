/*
 * Turns presses and drags into a value and mirrors it in the fill and handle anchors. A screen
 * point becomes a fraction along the drag area, then a value between the limits, and Set
 * constrains it, stores it, updates the visuals and raises the event. The limits may be given in
 * either order.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
int Axis(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1; }
}  // namespace

float Slider::Constrain(float value) const {
    // std::clamp needs its bounds in order, and the minimum may be above the maximum.
    float lo = std::min(_minValue, _maxValue), hi = std::max(_minValue, _maxValue);
    float v = std::clamp(value, lo, hi);
    if (_wholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float value, bool notify) {
    float v = Constrain(value);
    // Compared after constraining, so with whole numbers a drag from 2 to 2.2 changes and raises
    // nothing.
    if (v == _value) return;
    _value = v;
    UpdateVisuals();
    // Raised last, so listeners find the value and visuals already updated.
    if (notify) _onValueChanged.Raise(v);
}

float Slider::NormalizedValue() const {
    if (_maxValue == _minValue) return 0.0f;
    // Also works for a falling range: from 10 to 0, the value 4 gives -6 / -10 = 0.6.
    return Clamp01((_value - _minValue) / (_maxValue - _minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(Lerp(_minValue, _maxValue, Clamp01(t))); }

void Slider::SetMinValue(float value) {
    if (value == _minValue) return;
    _minValue = value;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    if (value == _maxValue) return;
    _maxValue = value;
    Set(_value, true);
    // Needed even when Set changes nothing: 5 in a range of 0 to 10 sits at 0.5, but at 0.25 once
    // the maximum is 20.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    if (value == _wholeNumbers) return;
    _wholeNumbers = value;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetDirection(SliderDirection direction) {
    _direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* fill) {
    _fillRect = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    _handleRect = handle;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    int axis = Axis(_direction);
    float t = NormalizedValue();
    if (RectTransform* fill = _fillRect.Get()) {
        Vec2 min(0.0f), max(1.0f);
        // A reversed fill grows from the far end: 0.3 covers 0.7 to 1.
        if (Reversed(_direction)) min[axis] = 1.0f - t;
        else max[axis] = t;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = _handleRect.Get()) {
        Vec2 min(0.0f), max(1.0f);
        float at = Reversed(_direction) ? 1.0f - t : t;
        // Equal anchors on the sliding axis pin the handle to one point, while it stays stretched
        // across the other axis.
        min[axis] = max[axis] = at;
        handle->SetAnchors(min, max);
    }
}

void Slider::SetFromScreenPoint(Vec2 point) {
    RectTransform* area = _dragArea.Get();
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    Rect r = area->ScreenRect();
    int axis = Axis(_direction);
    float start = axis == 0 ? r.x : r.y;
    float length = axis == 0 ? r.width : r.height;
    if (length <= 0.0f) return;
    // A finger past either end holds the value at that limit.
    float t = Clamp01((point[axis] - start) / length);
    SetNormalizedValue(Reversed(_direction) ? 1.0f - t : t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    // The base records the press, which this override would otherwise lose.
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromScreenPoint(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable()) SetFromScreenPoint(e.position);
}

}  // namespace engine
