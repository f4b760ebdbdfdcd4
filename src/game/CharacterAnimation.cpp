/*
 * Poses a model from the controller's parameters and the frame clock. LateUpdate drives it all: it
 * resets after a rebind, turns set triggers into clip start times, blends the walk and drops
 * finished clips; Evaluate then computes a pose, which ApplyPose lays over the rest pose. The
 * start times in _clipStart are the shared state, where a negative value means the clip is not
 * playing. SetModel has to see the model unposed, because every later pose is relative to what it
 * records.
 */
#include "game/CharacterAnimation.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"

using engine::Vec3;

namespace {

constexpr const char* kIsMoving = "IsMoving";
constexpr const char* kIsReady = "IsReady";
constexpr float kTwoPi = 2.0f * engine::kPi;
// A model scaled to nothing has no normals worth drawing; the match stops just short of it.
constexpr float kSmallestScale = 1e-3f;

// How far a clip that started at `start` has come, 0..1.
float Progress(float start, float now, float duration) {
    // A clip without length counts as finished, which also avoids a division by zero.
    if (duration <= 0.0f) return 1.0f;
    return engine::Clamp01((now - start) / duration);
}

}  // namespace

const CharacterAnimationSettings CharacterAnimation::kDefaultSettings{};

// The names double as the controller's parameter names, so both sides must agree. A value outside
// the enumeration throws.
const char* CharacterAnimation::TriggerName(Clip clip) {
    switch (clip) {
        case Clip::FromOtherEntity:
            return "FromOtherEntity";
        case Clip::Open:
            return "Open";
        case Clip::Match:
            return "Match";
        case Clip::Angry:
            return "Angry";
        case Clip::Lose:
            return "Lose";
    }
    throw std::out_of_range(fmt::format("clip: unknown clip {}", static_cast<int>(clip)));
}

// Calling this in the middle of a clip would make the momentary pose the new rest. Null forgets
// the model but keeps the recorded rest values.
void CharacterAnimation::SetModel(engine::Transform* model) {
    _model = model ? &model->gameObject() : nullptr;
    if (!model) return;
    _restPosition = model->LocalPosition();
    _restRotation = model->LocalRotation();
    _restScale = model->LocalScale();
}

engine::Transform* CharacterAnimation::Model() const {
    engine::GameObject* model = _model.Get();
    return model ? &model->transform() : nullptr;
}

bool CharacterAnimation::IsPlayingAnyClip() const {
    return std::any_of(_clipStart.begin(), _clipStart.end(), [](float start) { return start >= 0.0f; });
}

void CharacterAnimation::Awake() {
    // An animator or model set before waking is kept.
    if (!_animator) _animator = GetComponent<engine::Animator>();
    if (!_model && transform().ChildCount() > 0) SetModel(transform().GetChild(0));
}

// Clears the clips and the walk when the character leaves play, so its next use does not inherit a
// half-finished pose.
void CharacterAnimation::OnDespawn() { ResetToRest(); }

void CharacterAnimation::ResetToRest() {
    _clipStart.fill(-1.0f);
    _wasMoving = false;
    _walkStart = 0.0f;
    _walkWeight = 0.0f;
    _idlePhase = IdlePhaseHere();
    _pose = Pose{};
    ApplyPose();
}

float CharacterAnimation::IdlePhaseHere() const {
    // Taken from where the character stands, so a board of characters does not breathe in step
    // and a replay breathes the same way.
    // The model may be this object itself: then it is where its rest pose puts it.
    const engine::Transform* model = Model();
    // When the model is this object, its own position already contains the pose offset, so a hop
    // in progress would shift the phase.
    const Vec3 p = model == &transform() && transform().Parent() ? transform().Parent()->TransformPoint(_restPosition)
                                                                 : transform().Position();
    const float v = p.x * 0.37f + p.z * 0.61f;
    // Keeps the fraction, also for negative sums: position (2, 0, 3) gives 0.74 + 1.83 = 2.57 and
    // so 0.57, while a sum of -0.3 gives 0.7.
    return v - std::floor(v);
}

void CharacterAnimation::LateUpdate() {
    if (!_model) return;
    engine::Animator* animator = _animator.Get();
    const float now = engine::Time::Seconds();
    if (animator != nullptr) {
        // A reset controller (a reused character, a fresh arrival) starts from rest.
        if (animator->RebindCount() != _seenRebindCount) {
            // The stored count starts at -1, so the first frame with a controller whose count is
            // zero or more also resets.
            _seenRebindCount = animator->RebindCount();
            ResetToRest();
        }
        ResolveParameters(*animator);
        // Read after the reset, so a trigger set since the rebind still starts its clip in this
        // frame instead of being wiped.
        ReadTriggers(now);
    }
    // Without a controller the character stands still and breathes at full strength.
    const bool moving = animator != nullptr && animator->GetBool(_isMovingParameter);
    const bool ready = animator == nullptr || animator->GetBool(_isReadyParameter);
    UpdateWalk(now, moving);

    // Indexed by the Clip value, so the order must match the enumeration, and a new clip needs an
    // entry here.
    const float durations[kClipCount] = {Settings().popDuration, Settings().openDuration, Settings().matchDuration,
                                         Settings().angryDuration, Settings().loseDuration};
    for (int i = 0; i < kClipCount; ++i) {
        if (static_cast<Clip>(i) == Clip::Match) continue;  // the matched figure stays gone
        // Done before Evaluate, so a clip contributes nothing from the first frame at or past its
        // end: one started at 10.0 lasting 0.32 is gone at 10.32.
        if (_clipStart[i] >= 0.0f && now - _clipStart[i] >= durations[i]) _clipStart[i] = -1.0f;
    }

    _pose = Evaluate(now, ready);
    ApplyPose();
}

void CharacterAnimation::ResolveParameters(const engine::Animator& animator) {
    // The name lookups are repeated only when the controller's address or its number of parameters
    // changes.
    if (&animator == _resolvedAnimator && animator.Parameters().size() == _resolvedParameterCount) return;
    _resolvedAnimator = &animator;
    _resolvedParameterCount = static_cast<uint32_t>(animator.Parameters().size());
    _isMovingParameter = static_cast<int16_t>(animator.ParameterIndex(kIsMoving));
    _isReadyParameter = static_cast<int16_t>(animator.ParameterIndex(kIsReady));
    for (int i = 0; i < kClipCount; ++i)
        _triggerParameters[static_cast<size_t>(i)] =
            static_cast<int16_t>(animator.ParameterIndex(TriggerName(static_cast<Clip>(i))));
}

void CharacterAnimation::ReadTriggers(float now) {
    // Dereferenced unchecked: LateUpdate calls this only when there is a controller.
    engine::Animator& animator = *_animator;
    if (!animator.AnyTriggerSet()) return;  // most frames of most characters
    // Consuming the trigger makes it start the clip once. A trigger that arrives during its own
    // clip restarts it, and several clips may start in the same frame.
    for (int i = 0; i < kClipCount; ++i)
        if (animator.ConsumeTrigger(_triggerParameters[static_cast<size_t>(i)])) _clipStart[i] = now;
}

void CharacterAnimation::UpdateWalk(float now, bool moving) {
    // Restarting the step clock on the change to moving lets the first hop begin on the ground.
    // Stopping leaves the clock alone, so the current hop fades out instead of jumping.
    if (moving && !_wasMoving) _walkStart = now;
    _wasMoving = moving;
    const float target = moving ? 1.0f : 0.0f;
    // With a blend of 0.1 seconds and frames of 0.02 the weight moves 0.2 per frame and arrives
    // after five. A blend of zero switches at once.
    const float step =
        Settings().walkBlendDuration > 0.0f ? engine::Time::DeltaTime() / Settings().walkBlendDuration : 1.0f;
    if (_walkWeight < target) _walkWeight = std::min(target, _walkWeight + step);
    else if (_walkWeight > target) _walkWeight = std::max(target, _walkWeight - step);
}

// Overlapping effects combine: offsets and angles add up, scale factors multiply. The model is not
// touched here, so the result depends only on the times, the walk weight and the settings.
CharacterAnimation::Pose CharacterAnimation::Evaluate(float now, bool ready) const {
    const CharacterAnimationSettings& s = Settings();
    Pose pose;
    float height = 1.0f;   // along the model's up
    float width = 1.0f;    // across it
    float uniform = 1.0f;  // all three

    // Breathing fades while walking: the hops carry the life then.
    const float breath = s.idleAmplitude * (ready ? 1.0f : s.inactiveIdleFactor) * (1.0f - 0.7f * _walkWeight);
    if (s.idlePeriod > 0.0f && breath != 0.0f) {
        const float b = std::sin(kTwoPi * (now / s.idlePeriod + _idlePhase));
        // The width moves half as much the other way, so the figure seems to keep its volume: an
        // amplitude of 0.03 at the peak gives height 1.03 and width 0.985.
        height *= 1.0f + breath * b;
        width *= 1.0f - 0.5f * breath * b;
    }

    if (_walkWeight > 0.0f && s.walkStepDuration > 0.0f) {
        const float steps = (now - _walkStart) / s.walkStepDuration;
        // The absolute value gives one hop per step, while the signed sine in the sway leans to
        // the other side on each following step.
        pose.offset.y += s.walkBounceHeight * std::fabs(std::sin(engine::kPi * steps)) * _walkWeight;
        pose.eulerDegrees.z += s.walkSwayDegrees * std::sin(engine::kPi * steps) * _walkWeight;
    }

    if (IsPlaying(Clip::FromOtherEntity)) {
        const float t = Progress(_clipStart[static_cast<int>(Clip::FromOtherEntity)], now, s.popDuration);
        // The easing runs past 1 before it settles; a clamped interpolation would cut off that
        // overshoot.
        uniform *= engine::LerpUnclamped(s.popStartScale, 1.0f, engine::EvaluateEase(engine::Ease::OutBack, t));
        pose.offset.y += s.popHopHeight * std::sin(engine::kPi * t);
    }
    if (IsPlaying(Clip::Open)) {
        // Down first, a smaller stretch after, settled at the end.
        const float t = Progress(_clipStart[static_cast<int>(Clip::Open)], now, s.openDuration);
        // With openSquash 0.22, a quarter of the way in this is 0.22 * 0.75 = 0.165, so height
        // 0.835; at three quarters it is -0.055, a stretch to 1.055.
        const float squash = s.openSquash * std::sin(kTwoPi * t) * (1.0f - t);
        height *= 1.0f - squash;
        width *= 1.0f + 0.5f * squash;
    }
    if (IsPlaying(Clip::Match)) {
        // This clip is not dropped when its time is up, so progress stays at 1 and the end pose
        // holds until a reset.
        const float t = Progress(_clipStart[static_cast<int>(Clip::Match)], now, s.matchDuration);
        pose.eulerDegrees.y += 360.0f * s.matchTurns * engine::EvaluateEase(engine::Ease::InOutQuad, t);
        uniform *= engine::Lerp(1.0f, s.matchEndScale, engine::EvaluateEase(engine::Ease::InQuad, t));
        pose.offset.y += s.matchRise * engine::EvaluateEase(engine::Ease::OutQuad, t);
    }
    if (IsPlaying(Clip::Angry)) {
        const float start = _clipStart[static_cast<int>(Clip::Angry)];
        const float t = Progress(start, now, s.angryDuration);
        // The sine runs on elapsed seconds, so changing the duration does not alter the shaking
        // rate. The factor 1 - t brings the angle to zero by the end, so dropping the clip causes
        // no jump.
        pose.eulerDegrees.z += s.angryDegrees * std::sin(kTwoPi * s.angryShakesPerSecond * (now - start)) * (1.0f - t);
    }
    if (IsPlaying(Clip::Lose)) {
        const float start = _clipStart[static_cast<int>(Clip::Lose)];
        const float t = Progress(start, now, s.loseDuration);
        pose.eulerDegrees.y += s.loseDegrees * std::sin(kTwoPi * s.loseShakesPerSecond * (now - start)) * (1.0f - t);
        // Half a sine wave: with loseSag 0.12 the height falls to 0.88 midway and is back to full
        // at the end.
        height *= 1.0f - s.loseSag * std::sin(engine::kPi * t);
    }

    // The lower bound is applied after all factors are multiplied, so it also catches a match that
    // shrinks to zero.
    pose.scale = Vec3(std::max(width * uniform, kSmallestScale), std::max(height * uniform, kSmallestScale),
                      std::max(width * uniform, kSmallestScale));
    return pose;
}

void CharacterAnimation::ApplyPose() {
    engine::GameObject* model = _model.Get();
    if (model == nullptr) return;
    engine::Transform& t = model->transform();
    // Built from the rest pose each time, not from the model's current one, so offsets do not pile
    // up from frame to frame.
    t.SetLocalPosition(_restPosition + _pose.offset);
    // Most poses do not turn the model (breathing only): its rest rotation is then the rotation.
    t.SetLocalRotation(_pose.eulerDegrees == Vec3(0.0f) ? _restRotation
                                                        : _restRotation * engine::EulerToQuat(_pose.eulerDegrees));
    t.SetLocalScale(_restScale * _pose.scale);
}
