/*
 * Turns increases in the animator's trigger count into a timed pop, hold and fade. Start records
 * the counts already reached, and LateUpdate compares against them each frame, then writes scale
 * and alpha.
 */
#include "framework/feedback/FeedbackPicturePop.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/feedback/InGameFeedbackText.h"

namespace _LMR {

void FeedbackPicturePop::Start() {
    // Triggers counted before this point are taken as seen and play nothing.
    if (engine::Animator* a = animator.Get()) {
        _seenTriggers = a->TriggerCount(InGameFeedbackText::kPlayTrigger);
        _seenRebinds = a->RebindCount();
    }
    if (engine::CanvasGroup* g = group.Get()) g->SetAlpha(0.0f);
}

void FeedbackPicturePop::LateUpdate() {
    engine::Animator* a = animator.Get();
    if (!a) return;
    const int triggers = a->TriggerCount(InGameFeedbackText::kPlayTrigger);
    // After a rebind or a lower count the old baseline is meaningless; taking the current count
    // avoids a false pop.
    if (a->RebindCount() != _seenRebinds || triggers < _seenTriggers) {
        _seenRebinds = a->RebindCount();
        _seenTriggers = triggers;
    }
    if (triggers > _seenTriggers) {
        _seenTriggers = triggers;
        a->ResetTrigger(InGameFeedbackText::kPlayTrigger);
        _playing = true;
        // A trigger during a running pop restarts it from the beginning.
        _age = 0.0f;
    }
    float alpha = 0.0f, scale = 1.0f;
    if (_playing) {
        _age += engine::Time::DeltaTime();
        if (_age < popSeconds) {
            float t = _age / popSeconds;
            scale = engine::EvaluateEase(engine::Ease::OutBack, t);
            alpha = t;
        } else if (_age < popSeconds + holdSeconds) {
            alpha = 1.0f;
        } else if (_age < popSeconds + holdSeconds + fadeSeconds) {
            // With the default times, age 1.4 gives t = 0.5: alpha 0.5, scale 1.075.
            float t = (_age - popSeconds - holdSeconds) / fadeSeconds;
            alpha = 1.0f - t;
            scale = 1.0f + 0.15f * t;
        } else {
            _playing = false;
        }
    }
    transform().SetLocalScale({scale, scale, 1.0f});
    if (engine::CanvasGroup* g = group.Get()) g->SetAlpha(alpha);
}

}  // namespace _LMR
