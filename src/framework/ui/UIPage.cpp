/*
 * Runs page visibility as a small state machine around _isVisible and two tween sequences. Awake
 * gathers the components and the starting condition; Show and Hide then either set the canvas
 * group at once or build a sequence whose kill callback settles the final state. Subclasses supply
 * the tweens and hooks that fill the sequence.
 */
#include "framework/ui/UIPage.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace _LMR {

// Each missing component ends the set-up early, leaving _setUp false, so later Show and Hide
// requests do nothing and OnAwake is not called.
void UIPage::Awake() {
    const std::string& name = gameObject().Name();
    _canvas = GetComponent<engine::Canvas>();
    if (!_canvas) {
        engine::Log::Error("Couldn't get Canvas component on " + name);
        return;
    }
    _rectTransform = GetComponent<engine::RectTransform>();
    if (!_rectTransform) {
        engine::Log::Error("Couldn't get RectTransform component on " + name);
        return;
    }
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!_canvasGroup) {
        engine::Log::Error("Couldn't get CanvasGroup component on " + name);
        return;
    }
    // Must be set before the Hide below, which ignores a page that is not usable.
    _setUp = true;
    InitializeAnimations();
    // Must come before the Hide below, which also ignores a page that does not count as visible. A
    // page authored with alpha 0 therefore skips that hide.
    _isVisible = DetermineIsVisibleValue();
    if (hideOnAwake) Hide(true);
    OnAwake();
}

void UIPage::InitializeAnimations() {
    std::vector<engine::TweenAnimation*> found;
    gameObject().GetComponentsInChildren<engine::TweenAnimation>(found);
    _animations.clear();
    for (engine::TweenAnimation* animation : found) {
        // A page replays its animations on every show: a tween that killed itself could not be replayed.
        if (animation->AutoKill()) {
            engine::Log::Warning("Page '" + gameObject().Name() + "': the animation on '" +
                                 animation->gameObject().Name() +
                                 "' is not allowed to be auto kill. Changing value to false.");
            animation->SetAutoKill(false);
        }
        _animations.emplace_back(animation);
    }
}

// Any alpha above 0 counts, so a page authored at 0.1 starts as visible; a disabled canvas makes
// it hidden whatever its alpha.
bool UIPage::DetermineIsVisibleValue() const { return _canvas->Enabled() && _canvasGroup->Alpha() > 0.0f; }

bool UIPage::IsUsable() const { return _setUp && _canvasGroup && _rectTransform; }

void UIPage::SetVisible(bool visible, bool immediate) {
    if (visible) Show(immediate);
    else Hide(immediate);
}

void UIPage::SetVisible(engine::CanvasGroup& canvasGroup, bool visible) {
    canvasGroup.SetInteractable(visible);
    canvasGroup.SetBlocksRaycasts(visible);
    canvasGroup.SetAlpha(visible ? 1.0f : 0.0f);
    _isVisible = visible;
}

void UIPage::SetCanvasInteractable(bool interactable) {
    if (!_canvasGroup) return;
    _canvasGroup->SetInteractable(interactable);
    _canvasGroup->SetBlocksRaycasts(interactable);
}

void UIPage::Show(bool immediate) {
    if (!IsUsable() || _isVisible) return;
    OnShow.Raise();
    if (immediate) {
        // The rewind makes each animation finish from its beginning, so the page appears with its
        // animations already played out.
        for (auto& animation : _animations)
            if (animation) {
                animation->Rewind();
                animation->Complete();
            }
        SetVisible(*_canvasGroup, true);
        return;
    }
    for (auto& animation : _animations)
        if (animation) animation->Restart();
    SetCanvasInteractable(true);
    // Ending the running show marks the page visible; the new show then runs anyway.
    if (_showSequence.IsActive()) _showSequence.Kill(false);

    engine::TweenSequence sequence = engine::TweenSequence::Create();
    sequence.SetEase(engine::Ease::Linear).SetLink(*this);
    sequence.AppendCallback([this] { OnShowTransitionStart(); });
    // With a delay of 0.5, a showDuration of 0.25 and a delayBeforeInteractable of 0.1, the page
    // counts as visible 0.85 seconds after the sequence starts.
    sequence.AppendInterval(delayBeforeShowing);
    sequence.Append(ShowTween(showDuration));
    sequence.AppendInterval(delayBeforeInteractable);
    const engine::TweenId id = sequence.Id();
    // Runs both at the normal end and when a newer show ends this one. The id check keeps a late
    // callback from clearing the handle of a newer sequence.
    sequence.OnKill([this, id] {
        if (_canvasGroup) SetVisible(*_canvasGroup, true);
        OnShowTransitionEnd();
        if (_showSequence.Id() == id) _showSequence = engine::TweenSequence();
    });
    _showSequence = sequence;
}

void UIPage::Hide(bool immediate) {
    if (!IsUsable() || !_isVisible) return;
    // Done for timed and immediate hides alike, so no animation is left halfway.
    for (auto& animation : _animations)
        if (animation) animation->Complete();
    if (immediate) {
        SetVisible(*_canvasGroup, false);
        return;
    }
    // A page that is hiding still counts as visible, so a second Hide gets this far. Ending the
    // first one marks the page hidden and calls its end hook before the new sequence is built.
    if (_hideSequence.IsActive()) _hideSequence.Kill(false);

    engine::TweenSequence sequence = engine::TweenSequence::Create();
    sequence.SetEase(engine::Ease::Linear).SetLink(*this);
    sequence.AppendCallback([this] {
        SetCanvasInteractable(false);
        OnHideTransitionStart();
    });
    sequence.AppendInterval(delayBeforeHiding);
    sequence.Append(HideTween(hideDuration));
    const engine::TweenId id = sequence.Id();
    sequence.OnKill([this, id] {
        if (_canvasGroup) SetVisible(*_canvasGroup, false);
        OnHideTransitionEnd();
        if (_hideSequence.Id() == id) _hideSequence = engine::TweenSequence();
    });
    _hideSequence = sequence;
}

}  // namespace _LMR
