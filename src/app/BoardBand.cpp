/*
 * Measures how many pixels the interface takes from the bottom and the top of the screen. Each
 * inset starts at its least value and grows until it clears the visible elements of the chosen
 * screen.
 */
#include "app/BoardBand.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace app {

Vec2 BoardBand::Insets(bool home) const {
    const float height = Canvas::ScreenSize().y;
    const float gap = height * gapFraction;
    float fromTop = gap, fromBottom = home ? gap : std::max(gap, height * playBottomFraction);
    auto below = [&](const RectTransform& rect) {
        if (!rect.gameObject().ActiveInHierarchy()) return;
        const Rect r = rect.ScreenRect();
        // Screen rectangles count y upwards, so height minus r.y is the distance from the top edge
        // down to the element's lower edge. On a screen 1000 high with the default gap, an element
        // at y 900 gives 100 + 15 = 115.
        fromTop = std::max(fromTop, height - r.y + gap);
    };
    auto above = [&](const RectTransform& rect) {
        if (!rect.gameObject().ActiveInHierarchy()) return;
        const Rect r = rect.ScreenRect();
        fromBottom = std::max(fromBottom, r.y + r.height + gap);
    };
    for (const auto& ref : home ? homeTop : playTop)
        if (const RectTransform* rect = ref.Get()) below(*rect);
    for (const auto& ref : home ? homeBottom : playBottom)
        if (const RectTransform* rect = ref.Get()) above(*rect);
    if (!home)
        if (const RectTransform* rect = whenShown.Get())
            if (const CanvasGroup* group = whenShownGroup.Get(); group && group->Alpha() > 0.0f) below(*rect);
    return {fromBottom, fromTop};
}

}  // namespace app
