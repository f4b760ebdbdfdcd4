#pragma once
// The home screen's pages: slide pages lying side by side (their order among the manager's
// active descendants is their order on screen) under a bar of selectors. A selector press slides
// the current page out and the selector's page in, both at once: towards a later page the old
// page leaves to the left and the new one enters from the right, towards an earlier page the
// other way round. PageSelected announces the new current page.
//
// Created after its pages (add the component once the pages exist): the creation step hides
// every page but the default one at once and announces the default page to the selectors that
// are already listening.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/core/ClassEvent.h"

namespace _LMR {

class UIPage;
class UIPageSelector;
class UIPageSlide;

class UIHomeScreenManager : public engine::Component {
public:
    static inline ClassEvent<UIHomeScreenManager, UIPage*> PageSelected;

    UIHomeScreenManager() = default;
    // For a manager added to a running scene, whose creation step runs at once.
    explicit UIHomeScreenManager(UIPageSlide* defaultPageValue) : defaultPage(defaultPageValue) {}

    // Authored.
    engine::Ref<UIPageSlide> defaultPage;

    // Slides from the current page to page; nothing happens when page is already the current one.
    void SwitchPage(UIPageSlide* page);

    UIPageSlide* Current() const { return CurrentPage(); }
    const std::vector<engine::Ref<UIPageSlide>>& Pages() const { return _pages; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    UIPageSlide* CurrentPage() const { return _currentPage.Get(); }
    void ClickedPageSelector(UIPageSelector* selector);
    // Position of the page in _pages, -1 when it is not there.
    int IndexOf(const UIPageSlide* page) const;

    engine::Ref<UIPageSlide> _currentPage;
    std::vector<engine::Ref<UIPageSlide>> _pages;
};

}  // namespace _LMR
