/*
 * Listens to the class-wide ButtonClicked event while enabled and passes the selection on to the
 * selectors gathered in Awake.
 */
#include "framework/ui/UIPageSelectionController.h"

#include "engine/core/GameObject.h"
#include "framework/ui/UIPageSelector.h"

namespace _LMR {

void UIPageSelectionController::Awake() {
    std::vector<UIPageSelector*> found;
    gameObject().GetComponentsInChildren<UIPageSelector>(found);
    _pageSelectors.assign(found.begin(), found.end());
}

void UIPageSelectionController::OnEnable() {
    UIPageSelector::ButtonClicked.Subscribe(this, &UIPageSelectionController::ClickedPageSelector);
}

void UIPageSelectionController::OnDisable() {
    UIPageSelector::ButtonClicked.Unsubscribe(this, &UIPageSelectionController::ClickedPageSelector);
}

// A null selector deselects the whole bar. The pressed one is selected even if it is not in the
// list; the others ignore the call when already deselected.
void UIPageSelectionController::ClickedPageSelector(UIPageSelector* selector) {
    if (selector != nullptr) selector->SetSelected(true);
    for (const auto& other : _pageSelectors)
        if (UIPageSelector* s = other.Get(); s != nullptr && s != selector) s->SetSelected(false);
}

}  // namespace _LMR
