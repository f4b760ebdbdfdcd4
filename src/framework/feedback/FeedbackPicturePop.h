#pragma once
// Plays the reward picture's "Play" trigger: the picture pops in with a small overshoot, holds,
// then fades away. It reads the trigger from the picture's animation controller and only moves
// its own object's scale and canvas-group alpha.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class CanvasGroup;
}  // namespace engine

namespace _LMR {

class FeedbackPicturePop : public engine::Component {
public:
    float popSeconds = 0.3f;
    float holdSeconds = 0.9f;
    float fadeSeconds = 0.4f;

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::CanvasGroup> group;

    bool IsShowing() const { return _playing; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    int _seenTriggers = 0;
    int _seenRebinds = 0;
    bool _playing = false;
    float _age = 0.0f;
};

}  // namespace _LMR
