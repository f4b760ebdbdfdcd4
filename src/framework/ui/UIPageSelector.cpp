/*
 * Links a bar button to a page through two class-wide events: a press goes out as ButtonClicked,
 * and PageSelected comes back in. Both routes end in SetSelected, which alone changes the look.
 */
#include "framework/ui/UIPageSelector.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/RequiredComponent.h"
#include "framework/ui/UIHomeScreenManager.h"
#include "framework/ui/UIPageSlide.h"

namespace _LMR {

void UIPageSelector::Awake() {
    engine::Button* button = RequireComponent<engine::Button>(*this);
    _button = button;
    _clickSubscription = button->OnClick().Subscribe([this] { OnButtonClick(); });
    _rectTransform = RequireComponent<engine::RectTransform>(*this);
    // Taken before any selection can resize the rectangle, because deselecting returns to this
    // size.
    _defaultSize = _rectTransform->Size();
    // These start values match _selected being false; SetSelected(false) would return early and
    // not apply them.
    if (engine::Text* label = text.Get()) label->transform().SetLocalScale(engine::Vec3(0.0f));
    if (engine::CanvasGroup* highlight = background.Get()) highlight->SetAlpha(0.0f);
}

void UIPageSelector::OnEnable() { UIHomeScreenManager::PageSelected.Subscribe(this, &UIPageSelector::OnPageSelected); }

void UIPageSelector::OnDisable() {
    UIHomeScreenManager::PageSelected.Unsubscribe(this, &UIPageSelector::OnPageSelected);
}

void UIPageSelector::OnDestroy() {
    if (engine::Button* button = _button.Get()) button->OnClick().Unsubscribe(_clickSubscription);
}

void UIPageSelector::OnButtonClick() { ButtonClicked.Raise(this); }

// Only ever selects: news of another page leaves this selector as it is, and deselecting comes
// from callers of SetSelected.
void UIPageSelector::OnPageSelected(UIPage* page) {
    if (page != nullptr && page == static_cast<UIPage*>(correspondingPage.Get())) SetSelected(true);
}

engine::Tween UIPageSelector::DoSetRectTransformSize(engine::Vec2 size) {
    engine::RectTransform* rect = _rectTransform.Get();
    if (rect == nullptr) return engine::Tween();
    return engine::Tweens::SizeDelta(*rect, size, animationDuration);
}

void UIPageSelector::SetSelected(bool value) {
    // A press and the PageSelected event may both ask for the same state; the second request must
    // not start the tweens again.
    if (value == _selected) return;
    _selected = value;
    // Serves as both the label's scale and the highlight's alpha.
    const float e = value ? 1.0f : 0.0f;
    DoSetRectTransformSize(value ? selectedSize : _defaultSize);
    if (engine::RectTransform* icon = iconParent.Get()) {
        // With the default values the icon moves to (0, 30) at scale 1.25 in 0.2 seconds.
        // Deselecting returns it to anchor (0, 0) and scale 1, not to an authored position.
        engine::Tweens::AnchorPos(*icon, value ? iconParentSelectedPos : engine::Vec2(0.0f), animationDuration);
        engine::Tweens::Scale(icon->transform(), engine::Vec3(value ? iconParentSelectedScale : 1.0f),
                              animationDuration);
    }
    if (engine::Text* label = text.Get()) engine::Tweens::Scale(label->transform(), engine::Vec3(e), animationDuration);
    if (engine::CanvasGroup* highlight = background.Get()) engine::Tweens::Fade(*highlight, e, animationDuration);
}

}  // namespace _LMR
