#include "framework/feedback/InGameFeedbackText.h"

#include <algorithm>

#include "framework/utils/RNG.h"

namespace _LMR {

void InGameFeedbackText::OnEnable() {
    _onShowSpriteFeedback = ShowSpriteFeedback.Connect(this, &InGameFeedbackText::OnShowFeedBack);
}

void InGameFeedbackText::OnDisable() { _onShowSpriteFeedback.Disconnect(); }

bool InGameFeedbackText::HasDifferentSprite() const {
    if (!_lastShownSprite) return !sprites.empty();
    return std::any_of(sprites.begin(), sprites.end(),
                       [this](const engine::Sprite& sprite) { return sprite != *_lastShownSprite; });
}

void InGameFeedbackText::OnShowFeedBack() {
    if (sprites.empty()) return;

    engine::Sprite chosen;
    if (HasDifferentSprite()) {
        // Draw again until the picture differs from the last one; the check above guarantees
        // there is one to find, so this ends.
        do {
            chosen = *RNG::GetRandom(sprites);
        } while (_lastShownSprite && chosen == *_lastShownSprite);
    } else {
        chosen = *_lastShownSprite;  // every entry is the picture already shown: show it again
    }

    _lastShownSprite = chosen;
    if (engine::Image* image = imageToChange.Get()) image->SetSprite(chosen);
    if (engine::Animator* anim = animator.Get()) anim->SetTrigger(kPlayTrigger);
}

}  // namespace _LMR
