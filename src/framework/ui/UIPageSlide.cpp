#include "framework/ui/UIPageSlide.h"

#include <memory>

#include "engine/core/Math.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/UIManager.h"

namespace _LMR {

engine::Tween UIPageSlide::ShowTween(float duration) {
    const float width = UIManager::Width();
    const float x0 = _slideDirection == Direction::Right ? -width : width;
    engine::RectTransform* rect = _rectTransform.Get();
    return engine::Tweens::AnchorPos(*rect, engine::Vec2(0.0f), duration).OnStart([rect, x0] {
        rect->SetAnchoredPosition(engine::Vec2(x0, rect->SizeDelta().y));
    });
}

engine::Tween UIPageSlide::HideTween(float duration) {
    const float width = UIManager::Width();
    const float x1 = _slideDirection == Direction::Left ? -width : width;
    engine::RectTransform* rect = _rectTransform.Get();
    // The end point depends on the height offset at the moment the move begins, so the move is
    // driven as a progress from 0 to 1 between points fixed at that moment.
    struct Path {
        engine::Vec2 to{0.0f};
        float progress = 0.0f;
    };
    auto path = std::make_shared<Path>();
    return engine::Tweens::Float([path] { return path->progress; },
                                 [path, rect](float t) {
                                     path->progress = t;
                                     rect->SetAnchoredPosition(path->to * t);
                                 },
                                 1.0f, duration)
        .SetLink(*rect)
        .OnStart([path, rect, x1] {
            rect->SetAnchoredPosition(engine::Vec2(0.0f));
            path->to = engine::Vec2(x1, rect->SizeDelta().y);
            path->progress = 0.0f;
        });
}

}  // namespace _LMR
