/*
 * Writes the marker's number and tweens its size between the one recorded at creation and an
 * enlarged one.
 */
#include "framework/ui/ProgressionUIElement.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace _LMR {

void ProgressionUIElement::Awake() {
    _rectTransform = GetComponent<engine::RectTransform>();
    if (_rectTransform) _defaultSize = _rectTransform->SizeDelta();
}

void ProgressionUIElement::SetNumberText(int number) {
    if (text) text->SetText(std::to_string(number));
}

void ProgressionUIElement::SetSelected(bool value) {
    if (!_rectTransform) return;
    // Both targets come from the recorded size, so selecting twice does not add up: a width of 100
    // at scale 1.2 aims at 120 each time.
    engine::Tweens::SizeDelta(*_rectTransform, value ? _defaultSize * selectedScale : _defaultSize, scaleDuration);
}

}  // namespace _LMR
