#pragma once
// A page that fades its whole content in and out through its canvas group.
#include "engine/tween/Ease.h"
#include "framework/ui/UIPage.h"

namespace _LMR {

class UIPageFade : public UIPage {
public:
    engine::Easing fadeEase = engine::Easing::Linear;

protected:
    // A show always fades from transparent, whatever alpha the page had.
    void OnShowTransitionStart() override;
    void OnShowTransitionEnd() override {}
    void OnHideTransitionStart() override {}
    void OnHideTransitionEnd() override {}
    void OnAwake() override {}
    engine::Tween ShowTween(float duration) override;
    engine::Tween HideTween(float duration) override;
};

}  // namespace _LMR
