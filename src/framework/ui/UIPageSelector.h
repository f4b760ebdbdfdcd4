#pragma once
// One button of the home screen's bottom bar, standing for one slide page. A press announces the
// selector (ButtonClicked); the home screen manager then slides to its page and the selection
// controller highlights it and dims the others. Selected, the button grows to `selectedSize`,
// its icon rises to `iconParentSelectedPos` and grows, its label appears and its highlight
// becomes opaque; all five changes run together over `animationDuration` with the project's
// default ease.
//
// Built with its label, icon and highlight set before the scene starts: the creation step hides
// the label and the highlight (the unselected look).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/core/ClassEvent.h"

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine

namespace _LMR {

class UIPage;
class UIPageSlide;

class UIPageSelector : public engine::Component {
public:
    static inline ClassEvent<UIPageSelector, UIPageSelector*> ButtonClicked;

    // Authored.
    engine::Ref<UIPageSlide> correspondingPage;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::RectTransform> iconParent;
    engine::Ref<engine::CanvasGroup> background;
    engine::Vec2 selectedSize{0.0f};
    float animationDuration = 0.2f;
    engine::Vec2 iconParentSelectedPos{0.0f, 30.0f};
    float iconParentSelectedScale = 1.25f;

    UIPageSlide* CorrespondingPage() const { return correspondingPage.Get(); }
    bool IsSelected() const { return _selected; }
    engine::Vec2 DefaultSize() const { return _defaultSize; }

    // Changing the selection starts the five tweens; the value it already has changes nothing.
    void SetSelected(bool value);
    // The size tween of the selector's rectangle to size over animationDuration.
    engine::Tween DoSetRectTransformSize(engine::Vec2 size);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnButtonClick();
    void OnPageSelected(UIPage* page);

    engine::Vec2 _defaultSize{0.0f};
    bool _selected = false;
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::Button> _button;
    engine::SubscriptionId _clickSubscription = 0;
};

}  // namespace _LMR
