#pragma once
// Keeps one selector of the home screen's bar highlighted: the pressed one is selected and every
// other selector of the bar (found among the controller's active descendants when it is created)
// is deselected.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace _LMR {

class UIPageSelector;

class UIPageSelectionController : public engine::Component {
public:
    const std::vector<engine::Ref<UIPageSelector>>& PageSelectors() const { return _pageSelectors; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ClickedPageSelector(UIPageSelector* selector);

    std::vector<engine::Ref<UIPageSelector>> _pageSelectors;
};

}  // namespace _LMR
