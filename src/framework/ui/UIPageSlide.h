#pragma once
// A page that slides in and out sideways by the UI manager's width, keeping its alpha during the
// move: it becomes opaque when its show ends and transparent when its hide ends.
//   SlideDirection Right: enters from the left, leaves to the right.
//   SlideDirection Left:  enters from the right, leaves to the left.
//   Up or Down:           enters from the right, leaves to the right.
// Whoever switches the pages sets the direction before each transition.
#include "framework/ui/UIPage.h"
#include "framework/utils/Direction4.h"

namespace _LMR {

class UIPageSlide : public UIPage {
public:
    Direction SlideDirection() const { return _slideDirection; }
    void SetSlideDirection(Direction direction) { _slideDirection = direction; }

protected:
    void OnShowTransitionStart() override {}
    void OnShowTransitionEnd() override {}
    void OnHideTransitionStart() override {}
    void OnHideTransitionEnd() override {}
    void OnAwake() override {}
    // Both use the project's default ease; the page's height offset is read when the move begins.
    engine::Tween ShowTween(float duration) override;
    engine::Tween HideTween(float duration) override;

private:
    Direction _slideDirection = Direction::Up;
};

}  // namespace _LMR
