#pragma once
// The reward picture that pops up when a level is won: a picture drawn at random from `sprites`,
// never the same one twice in a row, shown in `imageToChange`, with the animator's "Play" trigger.
//
// With a single picture that picture is shown every time (there is no other to pick); with none,
// nothing is shown and nothing plays. Equal entries count as one picture.
#include <optional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "framework/core/Announcements.h"

namespace _LMR {

class InGameFeedbackText : public engine::Component, public InGameFeedbackTextEvents {  // ShowSpriteFeedback
public:
    static constexpr const char* kPlayTrigger = "Play";

    // Authored.
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Image> imageToChange;
    std::vector<engine::Sprite> sprites;

    // The picture shown last, or nothing before the first feedback.
    const std::optional<engine::Sprite>& LastShownSprite() const { return _lastShownSprite; }

    void OnShowFeedBack();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // True when some entry of `sprites` differs from the last picture shown.
    bool HasDifferentSprite() const;

    std::optional<engine::Sprite> _lastShownSprite;
    engine::Connection _onShowSpriteFeedback;
};

}  // namespace _LMR
