#pragma once
// One tween configured on an object by the designer (a button that pops in, a panel that slides,
// a badge that pulses). UI pages gather these on their object and children, rewind, complete and
// restart them with their transitions.
//
// The tween is made on the component's first frame (playing when autoPlay) or at the first control
// call, whichever comes first, so a page that clears autoKill when it is created is in time. Once
// its tween is gone (auto-killed or killed), the next control call makes a fresh one from the values
// found then. The tween is tied to the component: destroying it stops the tween silently.
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

enum class TweenAnimationKind : uint8_t {
    Move,         // world position to endValue
    LocalMove,    // local position to endValue
    Rotate,       // world rotation to the Euler angles endValue
    LocalRotate,  // local rotation to the Euler angles endValue
    Scale,        // local scale to endValue
    Fade,         // the target's CanvasGroup alpha to endValue.x
    AnchorPos,    // the target's RectTransform anchored position to (endValue.x, endValue.y)
    SizeDelta,    // the target's RectTransform size delta to (endValue.x, endValue.y)
};

// "Move" for TweenAnimationKind::Move; throws std::out_of_range naming `kind` for other values.
std::string_view TweenAnimationKindName(TweenAnimationKind kind);
// Throws std::out_of_range naming `name` for an unknown name.
TweenAnimationKind TweenAnimationKindFromName(std::string_view name);

class TweenAnimation : public Component {
public:
    // Designer values.
    TweenAnimationKind kind = TweenAnimationKind::Move;
    Ref<GameObject> target;  // null: this component's object
    Vec3 endValue{0.0f};
    float duration = 1.0f;
    float delay = 0.0f;
    Ease ease = Ease::Unset;  // Unset: the default ease
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool isRelative = false;
    bool autoPlay = true;

    bool AutoKill() const { return _autoKill; }
    // Also applies to the tween already made.
    void SetAutoKill(bool autoKill);

    void Play();
    void Pause();
    // From the start values, start delay included.
    void Restart();
    // Back to the start values, paused.
    void Rewind();
    // To the end values at once.
    void Complete();
    void Kill();

    // The live tween, or an invalid handle.
    Tween GetTween() const { return _tween; }

    void Start() override;
    void OnDestroy() override;

private:
    // The live tween, made now (paused) if there is none.
    Tween& Ensure();
    Tween Build();

    Tween _tween;
    bool _made = false;
    bool _autoKill = true;
};

}  // namespace engine
