/*
 * Moves the home screen from page to page, with _currentPage as the single record of where it
 * stands. Selector presses arrive through a static event, heard only while the manager is enabled,
 * and end in SwitchPage just as direct calls do. A switch gives both pages their direction before
 * they move and raises PageSelected last.
 */
#include "framework/ui/UIHomeScreenManager.h"

#include "engine/core/GameObject.h"
#include "framework/ui/UIPageSelector.h"
#include "framework/ui/UIPageSlide.h"

namespace _LMR {

void UIHomeScreenManager::Awake() {
    _currentPage = defaultPage;
    std::vector<UIPageSlide*> found;
    gameObject().GetComponentsInChildren<UIPageSlide>(found);
    _pages.assign(found.begin(), found.end());
    for (const auto& page : _pages)
        if (UIPageSlide* p = page.Get(); p != nullptr && p != CurrentPage()) p->Hide(true);
    // Raised even without a default page; listeners then receive null and all the pages found have
    // been hidden.
    PageSelected.Raise(CurrentPage());
}

void UIHomeScreenManager::OnEnable() {
    UIPageSelector::ButtonClicked.Subscribe(this, &UIHomeScreenManager::ClickedPageSelector);
}

void UIHomeScreenManager::OnDisable() {
    UIPageSelector::ButtonClicked.Unsubscribe(this, &UIHomeScreenManager::ClickedPageSelector);
}

void UIHomeScreenManager::ClickedPageSelector(UIPageSelector* selector) {
    if (selector != nullptr) SwitchPage(selector->CorrespondingPage());
}

int UIHomeScreenManager::IndexOf(const UIPageSlide* page) const {
    for (size_t i = 0; i < _pages.size(); ++i)
        if (_pages[i].Get() == page) return static_cast<int>(i);
    return -1;
}

void UIHomeScreenManager::SwitchPage(UIPageSlide* page) {
    UIPageSlide* current = CurrentPage();
    if (page == current) return;
    // From page 0 to page 2 gives Left, from 2 to 1 gives Right. A page missing from the list has
    // index -1 and so counts as lying before page 0.
    const Direction direction = IndexOf(current) < IndexOf(page) ? Direction::Left : Direction::Right;
    if (current != nullptr) {
        current->SetSlideDirection(direction);
        current->Hide();
    }
    // Updated before Show and the event, so code they call already sees the new page through
    // Current().
    _currentPage = page;
    if (page != nullptr) {
        page->SetSlideDirection(direction);
        page->Show();
    }
    PageSelected.Raise(page);
}

}  // namespace _LMR
