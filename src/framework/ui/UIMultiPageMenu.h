#pragma once
// A fade page that walks through its sub-pages (the UIPageFadeWithButton pages among its active
// descendants, in hierarchy order): one sub-page at a time is shown, its button moves on to the
// next, and after the last one every sub-page is hidden and the menu hides itself. The walk
// starts again from the first sub-page only through _Show.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "framework/ui/UIPageFade.h"

namespace _LMR {

class UIPageFadeWithButton;

class UIMultiPageMenu : public UIPageFade {
public:
    int CurrentPageIndex() const { return _currentPageIndex; }
    const std::vector<engine::Ref<UIPageFadeWithButton>>& SubPages() const { return _pages; }

protected:
    void Awake() override;
    void OnDestroy() override;
    // Back to the first sub-page; the menu's own visibility is left as it is.
    void _Show(bool immediate);

private:
    // Starts the show transition of the current sub-page and the hide transition of the others.
    void ShowCurrentPage();
    void OnPageButtonClick();

    std::vector<engine::Ref<UIPageFadeWithButton>> _pages;
    std::vector<engine::SubscriptionId> _pageSubscriptions;  // one a sub-page, in _pages' order
    int _currentPageIndex = 0;
};

}  // namespace _LMR
