#pragma once
// A screen of the interface. The page lives on a UI object with a Canvas and a CanvasGroup and is
// shown or hidden through the group: at once, or by a timed transition that a subclass shapes
// (a fade, a slide).
//
// A page is in one of four conditions:
//   hidden   not visible; alpha 0, no input, lets the pointer through;
//   showing  a show transition runs; still counts as hidden, but takes input from the request on;
//   visible  alpha 1, takes input;
//   hiding   a hide transition runs; still counts as visible, takes no input from its first step on.
// Only the end of a transition, or an immediate request, changes whether the page counts as
// visible. So a Show while visible or hiding and a Hide while hidden or showing are ignored; a
// second Show during a show ends the first one (marking the page visible) and starts again.
//
// A show transition: (start hook) wait delayBeforeShowing, ShowTween(showDuration), wait
// delayBeforeInteractable, then visible. A hide transition: (no input, start hook) wait
// delayBeforeHiding, HideTween(hideDuration), then hidden. The page's tween animations (on its
// object and active children) restart with every show request and jump to their end on a hide.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Canvas;
class CanvasGroup;
class RectTransform;
class TweenAnimation;
}  // namespace engine

namespace _LMR {

class UIPage : public engine::Component {
public:
    // Designer values.
    bool hideOnAwake = true;
    float showDuration = 0.25f;
    float hideDuration = 0.25f;
    float delayBeforeInteractable = 0.0f;
    void SetDelayBeforeShowing(float seconds) { delayBeforeShowing = seconds; }
    void SetDelayBeforeHiding(float seconds) { delayBeforeHiding = seconds; }
    float DelayBeforeShowing() const { return delayBeforeShowing; }
    float DelayBeforeHiding() const { return delayBeforeHiding; }

    // Raised by every show request that is not ignored, before anything else happens.
    engine::Event<> OnShow;

    void Show(bool immediate = false);
    void Hide(bool immediate = false);
    void SetVisible(bool visible, bool immediate = false);

    // Whether the page counts as shown (see the conditions above).
    bool IsVisible() const { return _isVisible; }
    bool IsShowing() const { return _showSequence.IsActive(); }
    bool IsHiding() const { return _hideSequence.IsActive(); }
    engine::CanvasGroup* GetCanvasGroup() const { return _canvasGroup.Get(); }
    engine::RectTransform* GetRectTransform() const { return _rectTransform.Get(); }

protected:
    // The page set-up; a derived page with a set-up of its own calls this first.
    void Awake() override;

    virtual engine::Tween ShowTween(float duration) = 0;
    virtual engine::Tween HideTween(float duration) = 0;
    virtual void OnAwake() = 0;
    virtual void OnShowTransitionStart() = 0;
    virtual void OnShowTransitionEnd() = 0;
    virtual void OnHideTransitionStart() = 0;
    virtual void OnHideTransitionEnd() = 0;

    float delayBeforeShowing = 0.0f;
    float delayBeforeHiding = 0.0f;

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::RectTransform> _rectTransform;

private:
    void InitializeAnimations();
    bool DetermineIsVisibleValue() const;
    // Alpha, input and the visible mark, all at once.
    void SetVisible(engine::CanvasGroup& canvasGroup, bool visible);
    void SetCanvasInteractable(bool interactable);
    // False for a page whose set-up failed: such a page is left alone.
    bool IsUsable() const;

    std::vector<engine::Ref<engine::TweenAnimation>> _animations;
    engine::Ref<engine::Canvas> _canvas;
    bool _isVisible = false;
    bool _setUp = false;
    engine::TweenSequence _showSequence;
    engine::TweenSequence _hideSequence;
};

}  // namespace _LMR
