/*
 * Supplies the fade tweens for the page's transitions. Only the show resets alpha first; a hide
 * fades from whatever alpha the group has when its tween begins.
 */
#include "framework/ui/UIPageFade.h"

#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"

namespace _LMR {

void UIPageFade::OnShowTransitionStart() {
    if (_canvasGroup) _canvasGroup->SetAlpha(0.0f);
}

engine::Tween UIPageFade::ShowTween(float duration) {
    return engine::Tweens::Fade(*_canvasGroup, 1.0f, duration).SetEase(fadeEase);
}

engine::Tween UIPageFade::HideTween(float duration) {
    return engine::Tweens::Fade(*_canvasGroup, 0.0f, duration).SetEase(fadeEase);
}

}  // namespace _LMR
