/*
 * Turns the values set on a component into one live tween and keeps its handle. Control calls that
 * need a tween go through Ensure(), which builds a paused one when the handle is dead, and then
 * act on it; Pause() and Kill() act only on what exists. Start() does the same on its own unless a
 * control call has already made the tween. The names of the kinds are looked up in both directions
 * from one table.
 */
#include "engine/tween/TweenAnimation.h"

#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
struct NamedKind {
    TweenAnimationKind kind;
    std::string_view name;
};
// A new kind needs an entry here as well as a case in Build(); without the entry both lookups
// throw for it.
constexpr NamedKind kKinds[] = {
    {TweenAnimationKind::Move, "Move"},           {TweenAnimationKind::LocalMove, "LocalMove"},
    {TweenAnimationKind::Rotate, "Rotate"},       {TweenAnimationKind::LocalRotate, "LocalRotate"},
    {TweenAnimationKind::Scale, "Scale"},         {TweenAnimationKind::Fade, "Fade"},
    {TweenAnimationKind::AnchorPos, "AnchorPos"}, {TweenAnimationKind::SizeDelta, "SizeDelta"},
};
}  // namespace

std::string_view TweenAnimationKindName(TweenAnimationKind kind) {
    for (const NamedKind& k : kKinds)
        if (k.kind == kind) return k.name;
    throw std::out_of_range("kind: unknown TweenAnimationKind value " + std::to_string(static_cast<int>(kind)));
}

TweenAnimationKind TweenAnimationKindFromName(std::string_view name) {
    // The match is exact and case-sensitive.
    for (const NamedKind& k : kKinds)
        if (k.name == name) return k.kind;
    throw std::out_of_range("name: unknown tween animation kind \"" + std::string(name) + "\"");
}

void TweenAnimation::SetAutoKill(bool autoKill) {
    _autoKill = autoKill;
    // Does nothing when there is no live tween; Build() then picks up the stored value.
    _tween.SetAutoKill(autoKill);
}

Tween TweenAnimation::Build() {
    GameObject& object = target ? *target : gameObject();
    Transform& t = object.transform();
    // Stays an invalid handle when the object lacks the component a kind needs, which the check
    // after the switch reports.
    Tween tween;
    switch (kind) {
        case TweenAnimationKind::Move:
            tween = Tweens::Move(t, endValue, duration);
            break;
        case TweenAnimationKind::LocalMove:
            tween = Tweens::LocalMove(t, endValue, duration);
            break;
        case TweenAnimationKind::Rotate:
            tween = Tweens::Rotate(t, endValue, duration);
            break;
        case TweenAnimationKind::LocalRotate:
            tween = Tweens::LocalRotate(t, endValue, duration);
            break;
        case TweenAnimationKind::Scale:
            tween = Tweens::Scale(t, endValue, duration);
            break;
        case TweenAnimationKind::Fade:
            if (auto* group = object.GetComponent<CanvasGroup>()) tween = Tweens::Fade(*group, endValue.x, duration);
            break;
        case TweenAnimationKind::AnchorPos:
            if (auto* rect = object.GetComponent<RectTransform>())
                tween = Tweens::AnchorPos(*rect, Vec2(endValue.x, endValue.y), duration);
            break;
        case TweenAnimationKind::SizeDelta:
            if (auto* rect = object.GetComponent<RectTransform>())
                tween = Tweens::SizeDelta(*rect, Vec2(endValue.x, endValue.y), duration);
            break;
    }
    if (!tween.IsActive()) {
        Log::Error(fmt::format("TweenAnimation on '{}': '{}' has nothing to {}.", gameObject().Name(), object.Name(),
                               TweenAnimationKindName(kind)));
        return tween;
    }
    // All of this must be set before the first advance, since delay and loops are fixed from then
    // on.
    tween.SetDelay(delay).SetEase(ease).SetLoops(loops, loopType).SetRelative(isRelative).SetAutoKill(_autoKill);
    // Links to this component, which may sit on a different object from the target, so the tween
    // also ends when the component goes.
    tween.SetLink(*this);
    return tween;
}

Tween& TweenAnimation::Ensure() {
    if (!_tween.IsActive()) {
        _tween = Build();
        // Made paused so that the caller decides what happens next: Play() starts it, while
        // Rewind() leaves it at rest.
        _tween.Pause();
        // Stays true after the tween is gone, so Start() does not bring back one that was made and
        // killed before the first frame.
        _made = true;
    }
    return _tween;
}

void TweenAnimation::Start() {
    // An earlier control call wins over autoPlay: a page that calls Rewind() before the first
    // frame keeps the tween paused.
    if (_made) return;
    Ensure();
    if (autoPlay) _tween.Play();
}

void TweenAnimation::OnDestroy() { _tween.Kill(); }

void TweenAnimation::Play() { Ensure().Play(); }

// Does not use Ensure(), as there is no point in building a tween only to pause it.
void TweenAnimation::Pause() { _tween.Pause(); }

void TweenAnimation::Restart() { Ensure().Restart(true); }

void TweenAnimation::Rewind() { Ensure().Rewind(true); }

// If the previous tween was auto-killed, this builds a new one and completes that.
void TweenAnimation::Complete() { Ensure().Complete(); }

void TweenAnimation::Kill() { _tween.Kill(); }

}  // namespace engine
