/*
 * Builds tweens that read and write one property of a UI component through a getter and a setter.
 * The component itself, not its game object, is the target, so the plain pointer in the lambdas is
 * covered by the component's own life.
 */
#include "engine/tween/UiTweens.h"

#include "engine/tween/Tweeners.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::Tweens {

namespace {
template <typename T>
Tween MakeUi(std::function<T()> getter, std::function<void(T)> setter, T to, float duration, Object& target) {
    auto tween = std::make_unique<detail::ValueTweener<T>>();
    tween->getter = std::move(getter);
    tween->setter = std::move(setter);
    tween->endValue = to;
    TweenId id;
    detail::NewTweener(std::move(tween), &target, duration, id);
    return Tween(id);
}
}  // namespace

// SetAlpha clamps to 0..1, so an ease that overshoots cannot push the alpha out of range, and a
// target outside it levels off at the limit.
Tween Fade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* g = &group;
    return MakeUi<float>([g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, alpha, duration, group);
}

Tween AnchorPos(RectTransform& rect, Vec2 to, float duration) {
    RectTransform* r = &rect;
    return MakeUi<Vec2>([r] { return r->AnchoredPosition(); }, [r](Vec2 v) { r->SetAnchoredPosition(v); }, to, duration,
                        rect);
}

Tween SizeDelta(RectTransform& rect, Vec2 to, float duration) {
    RectTransform* r = &rect;
    return MakeUi<Vec2>([r] { return r->SizeDelta(); }, [r](Vec2 v) { r->SetSizeDelta(v); }, to, duration, rect);
}

}  // namespace engine::Tweens
