#pragma once
// A builder's view of one page's layout file while it builds that page: each element's rectangle
// is the builder's own with the file's values over it. Once the page is built, Finish() warns
// about entries of the file that name no element of the page (a misspelt name would otherwise
// keep its element where the builder puts it).
#include <set>
#include <string>
#include <string_view>

#include "framework/data/UiPageLayout.h"

namespace _LMR {

class UiPageRects {
public:
    explicit UiPageRects(const UiPageLayout* layout = nullptr) : _layout(layout) {}

    UiRect Resolve(std::string_view element, const UiRect& builtIn) {
        if (_layout == nullptr) return builtIn;
        _asked.emplace(element);
        return _layout->Resolve(element, builtIn);
    }
    // Returns the number of entries that named no element.
    int Finish() const;

private:
    const UiPageLayout* _layout;
    std::set<std::string, std::less<>> _asked;
};

}  // namespace _LMR
