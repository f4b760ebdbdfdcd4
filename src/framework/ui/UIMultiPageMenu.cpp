/*
 * Chains sub-pages by their button events: Awake collects them and subscribes to each, and every
 * press advances one shared index that decides which sub-page is shown.
 */
#include "framework/ui/UIMultiPageMenu.h"

#include "engine/core/GameObject.h"
#include "framework/ui/UIPageFadeWithButton.h"

namespace _LMR {

void UIMultiPageMenu::Awake() {
    UIPageFade::Awake();
    std::vector<UIPageFadeWithButton*> found;
    gameObject().GetComponentsInChildren<UIPageFadeWithButton>(found);
    _pages.assign(found.begin(), found.end());
    _pageSubscriptions.clear();
    // Ids are pushed in the order of _pages, because OnDestroy pairs the two lists by position.
    for (UIPageFadeWithButton* page : found)
        _pageSubscriptions.push_back(page->SubscribeOnButtonClick([this] { OnPageButtonClick(); }));
}

void UIMultiPageMenu::OnDestroy() {
    // The sub-pages may outlive this component.
    for (size_t i = 0; i < _pages.size() && i < _pageSubscriptions.size(); ++i)
        if (UIPageFadeWithButton* page = _pages[i].Get()) page->UnsubscribeOnButtonClick(_pageSubscriptions[i]);
    _pageSubscriptions.clear();
}

void UIMultiPageMenu::_Show(bool /*immediate*/) {
    _currentPageIndex = 0;
    ShowCurrentPage();
}

void UIMultiPageMenu::ShowCurrentPage() {
    for (size_t i = 0; i < _pages.size(); ++i) {
        UIPageFadeWithButton* page = _pages[i].Get();
        if (page == nullptr) continue;
        if (static_cast<int>(i) == _currentPageIndex) page->Show();
        else page->Hide();
    }
}

// With three sub-pages, the press at index 2 makes it 3: no sub-page matches, so ShowCurrentPage
// hides them all, and then the menu hides.
void UIMultiPageMenu::OnPageButtonClick() {
    ++_currentPageIndex;
    ShowCurrentPage();
    if (_currentPageIndex >= static_cast<int>(_pages.size())) Hide();
}

}  // namespace _LMR
