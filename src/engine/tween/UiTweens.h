#pragma once
// Tweens of UI elements: a canvas group's alpha (fades), a rect transform's anchored position
// (slides) and size delta (growing and shrinking). They stop silently when the component goes.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class RectTransform;

namespace Tweens {

Tween Fade(CanvasGroup& group, float alpha, float duration);
Tween AnchorPos(RectTransform& rect, Vec2 to, float duration);
Tween SizeDelta(RectTransform& rect, Vec2 to, float duration);

}  // namespace Tweens
}  // namespace engine
