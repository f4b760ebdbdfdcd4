/*
 * Animates transforms and plain values. The tweeners at the top turn a progress number into a
 * position or rotation: Capture records the start and works out the end, and Apply reads those
 * fields, so Capture has to run first. The factories below fill in a tweener, hand its ownership
 * to NewTweener and wrap the id they get back in a Tween handle; DelayedCall and Sequence build a
 * sequence instead. Nothing advances until the hook added by Install calls the manager's Update
 * with the frame's delta time.
 */
#include "engine/tween/Tweens.h"

#include <cmath>

#include "engine/core/BlockRecycler.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweeners.h"

namespace engine {

namespace detail {

// ---------------------------------------------------------------------------------------------
// JumpTweener

void JumpTweener::Capture() {
    // Start and end are both kept in the space chosen by `local`, the same one Apply writes to. A
    // relative end is an offset from the start: from (1, 0, 0) with endValue (2, 0, 0) it is (3,
    // 0, 0).
    _from = local ? transform->LocalPosition() : transform->Position();
    _to = relative ? _from + endValue : endValue;
}

void JumpTweener::Apply(float progress) {
    Vec3 p = Mix(_from, _to, progress);
    // Each hop is a parabola over its share of the progress: 0 at both ends, `power` at its top.
    const int hops = jumps < 1 ? 1 : jumps;
    // The whole part of `along` counts finished hops and the fraction is the place within the
    // current one. With 2 jumps, progress 0.25 gives along 0.5, the top of the first hop; progress
    // 0.5 gives 1.0, the landing between them. The clamp keeps an ease that overshoots 0 or 1 from
    // adding hops.
    const float along = Clamp01(progress) * static_cast<float>(hops);
    float f = along - std::floor(along);
    if (along >= static_cast<float>(hops)) f = 0.0f;
    // 4f(1 - f) is 1 at f = 0.5 and 0.75 at f = 0.25, so `power` is the exact height above the
    // straight line. The arc is added to y in either space, so a local jump rises along the
    // parent's y axis.
    p.y += power * 4.0f * f * (1.0f - f);
    if (local) transform->SetLocalPosition(p);
    else transform->SetPosition(p);
}

// ---------------------------------------------------------------------------------------------
// RotationTweener

Quat RotationTweener::Get() const { return local ? transform->LocalRotation() : transform->Rotation(); }

void RotationTweener::Set(Quat q) {
    if (local) transform->SetLocalRotation(q);
    else transform->SetRotation(q);
}

// Each mode prepares its own fields, and Apply switches on the same mode to read them. The two add
// modes record no start pose, since they only ever add to the current rotation.
void RotationTweener::Capture() {
    switch (mode) {
        case RotateMode::Fast:
            _fromQ = Get();
            // A relative target adds the Euler angles as numbers before converting, which is not
            // the same as multiplying the two rotations.
            _toQ = relative ? EulerToQuat(QuatToEuler(_fromQ) + angles) : EulerToQuat(angles);
            break;
        case RotateMode::FastBeyond360:
            _fromEuler = QuatToEuler(Get());
            _toEuler = relative ? _fromEuler + angles : angles;
            break;
        case RotateMode::WorldAxisAdd:
        case RotateMode::LocalAxisAdd: {
            _totalDegrees = glm::length(angles);
            // Splits `angles` into a length and a unit axis: (0, 0, 90) becomes 90 degrees about
            // (0, 0, 1). A zero vector has no direction, so a fixed axis stands in and avoids
            // dividing by zero; it then turns by next to nothing.
            _axis = _totalDegrees > 1e-6f ? angles / _totalDegrees : Vec3(0.0f, 1.0f, 0.0f);
            _appliedDegrees = 0.0f;
            break;
        }
    }
}

void RotationTweener::Apply(float progress) {
    switch (mode) {
        case RotateMode::Fast:
            // glm's slerp takes the short way round.
            Set(progress == 1.0f ? _toQ : (progress == 0.0f ? _fromQ : glm::slerp(_fromQ, _toQ, progress)));
            break;
        case RotateMode::FastBeyond360:
            // Interpolating the numbers keeps full turns: from 0 to 720 about y, progress 0.25
            // gives 180 degrees, where a quaternion target would see no difference between 0 and
            // 720.
            Set(EulerToQuat(Mix(_fromEuler, _toEuler, progress)));
            break;
        case RotateMode::WorldAxisAdd:
        case RotateMode::LocalAxisAdd: {
            // Only the change since the last step is applied, so other rotations of the object add up.
            const float target = _totalDegrees * progress;
            // For a 90 degree turn, going from progress 0.5 to 0.75 moves the target from 45 to
            // 67.5, so this step turns 22.5. A falling progress gives a negative delta and turns
            // back.
            const float delta = target - _appliedDegrees;
            _appliedDegrees = target;
            if (delta == 0.0f) break;
            const Quat step = glm::angleAxis(delta * kDeg2Rad, _axis);
            // Multiplying on the left turns about the fixed axes of the space Get() reads; on the
            // right, about the object's own, already turned axes. Swapping the order swaps the two
            // modes.
            Set(mode == RotateMode::WorldAxisAdd ? step * Get() : Get() * step);
            break;
        }
    }
}

// Playing backward, progress starts again from 1, so the full angle must count as applied already;
// otherwise the first step would add a whole extra turn. The other modes never read this field.
void RotationTweener::OnLoopWrap(bool backward) {
    // A new loop of an added rotation adds it again, from where the last loop left the object.
    _appliedDegrees = backward ? _totalDegrees : 0.0f;
}

// ---------------------------------------------------------------------------------------------
// PathTweener

void PathTweener::Capture() { path.SetStart(local ? transform->LocalPosition() : transform->Position()); }

void PathTweener::Apply(float progress) {
    const Vec3 p = path.Evaluate(progress);
    if (local) transform->SetLocalPosition(p);
    else transform->SetPosition(p);
    if (!orientToPath) return;
    const float ahead = progress + lookAhead;
    // Near the end there is no path left to look at, so the direction comes from the point behind
    // instead. With lookAhead 0.01, progress 0.995 would look at 1.005, so it uses the piece from
    // 0.985 to 0.995.
    const Vec3 direction = ahead <= 1.0f ? path.Evaluate(ahead) - p : p - path.Evaluate(progress - lookAhead);
    // Two points that coincide give no direction to face, so the object keeps the rotation it has.
    if (glm::length(direction) < 1e-6f) return;
    const Quat facing = LookRotation(direction, up);
    if (local) transform->SetLocalRotation(facing);
    else transform->SetRotation(facing);
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Factories

namespace Tweens {

namespace {
// The tweener is moved away by NewTweener, so its fields must be set before that call, and
// afterwards only the id is left to refer to it. A null target means the tween is tied to no
// object.
template <typename T>
Tween MakeValue(std::function<T()> getter, std::function<void(T)> setter, T to, float duration, Object* target) {
    auto tween = std::make_unique<detail::ValueTweener<T>>();
    tween->getter = std::move(getter);
    tween->setter = std::move(setter);
    tween->endValue = to;
    TweenId id;
    detail::NewTweener(std::move(tween), target, duration, id);
    return Tween(id);
}

// The game object is passed as the target, so destroying it stops the tween before the raw
// transform pointer goes stale. MakeRotation and MakePath rely on the same thing.
Tween MakeJump(Transform& transform, bool local, Vec3 to, float power, int jumps, float duration) {
    auto tween = std::make_unique<detail::JumpTweener>();
    tween->transform = &transform;
    tween->local = local;
    tween->endValue = to;
    tween->power = power;
    tween->jumps = jumps < 1 ? 1 : jumps;
    TweenId id;
    detail::NewTweener(std::move(tween), &transform.gameObject(), duration, id);
    return Tween(id);
}

Tween MakeRotation(Transform& transform, bool local, Vec3 angles, float duration, RotateMode mode) {
    auto tween = std::make_unique<detail::RotationTweener>();
    tween->transform = &transform;
    tween->local = local;
    tween->angles = angles;
    tween->mode = mode;
    TweenId id;
    detail::NewTweener(std::move(tween), &transform.gameObject(), duration, id);
    return Tween(id);
}

Tween MakePath(Transform& transform, bool local, std::span<const Vec3> waypoints, float duration,
               const PathOptions& options) {
    auto tween = std::make_unique<detail::PathTweener>(options.type, waypoints, options.resolution);
    tween->transform = &transform;
    tween->local = local;
    tween->orientToPath = options.orientToPath;
    // A look-ahead of zero would compare a point with itself and never turn the object, so zero
    // and negative values become 0.01.
    tween->lookAhead = options.lookAhead > 0.0f ? options.lookAhead : 0.01f;
    tween->up = options.up;
    TweenId id;
    detail::NewTweener(std::move(tween), &transform.gameObject(), duration, id);
    return Tween(id);
}
}  // namespace

// The hook holds a reference to the manager found here, so that manager must outlive the hook.
// Another call adds another hook, which would advance the same tweens again in each frame.
void Install(FrameLoop& loop) {
    BlockRecycler::ReserveForPlay();
    TweenManager& tweens = loop.GetScene().Local<TweenManager>();
    loop.AddHook(FramePhase::Tweens, [&tweens] { tweens.Update(Time::DeltaTime()); });
}

Tween Move(Transform& transform, Vec3 to, float duration) {
    // The lambdas outlive this call and keep a plain pointer, which is valid only while the
    // transform's object lives; passing that object as the target covers this.
    Transform* t = &transform;
    return MakeValue<Vec3>([t] { return t->Position(); }, [t](Vec3 v) { t->SetPosition(v); }, to, duration,
                           &transform.gameObject());
}

Tween LocalMove(Transform& transform, Vec3 to, float duration) {
    Transform* t = &transform;
    return MakeValue<Vec3>([t] { return t->LocalPosition(); }, [t](Vec3 v) { t->SetLocalPosition(v); }, to, duration,
                           &transform.gameObject());
}

// The bool handed to the helper picks the space: false for world, true for local. The rotation and
// path factories follow the same pattern.
Tween Jump(Transform& transform, Vec3 to, float power, int jumps, float duration) {
    return MakeJump(transform, false, to, power, jumps, duration);
}

Tween LocalJump(Transform& transform, Vec3 to, float power, int jumps, float duration) {
    return MakeJump(transform, true, to, power, jumps, duration);
}

Tween Rotate(Transform& transform, Vec3 eulerAngles, float duration, RotateMode mode) {
    return MakeRotation(transform, false, eulerAngles, duration, mode);
}

Tween LocalRotate(Transform& transform, Vec3 eulerAngles, float duration, RotateMode mode) {
    return MakeRotation(transform, true, eulerAngles, duration, mode);
}

Tween Scale(Transform& transform, Vec3 to, float duration) {
    Transform* t = &transform;
    return MakeValue<Vec3>([t] { return t->LocalScale(); }, [t](Vec3 v) { t->SetLocalScale(v); }, to, duration,
                           &transform.gameObject());
}

Tween Scale(Transform& transform, float to, float duration) { return Scale(transform, Vec3(to), duration); }

Tween Path(Transform& transform, std::span<const Vec3> waypoints, float duration, const PathOptions& options) {
    return MakePath(transform, false, waypoints, duration, options);
}

Tween LocalPath(Transform& transform, std::span<const Vec3> waypoints, float duration, const PathOptions& options) {
    return MakePath(transform, true, waypoints, duration, options);
}

// With no target, nothing here stops the tween when an object captured by the getter or setter
// goes away; the caller has to link it or kill it in time.
Tween Float(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    return MakeValue<float>(std::move(getter), std::move(setter), to, duration, nullptr);
}

Tween Vector2(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration) {
    return MakeValue<Vec2>(std::move(getter), std::move(setter), to, duration, nullptr);
}

Tween Vector3(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration) {
    return MakeValue<Vec3>(std::move(getter), std::move(setter), to, duration, nullptr);
}

// The interval is appended before the callback, so fn sits at the end of the wait. The sequence is
// returned as a plain Tween handle.
Tween DelayedCall(float seconds, Callback fn) {
    TweenSequence s = TweenSequence::Create();
    s.AppendInterval(seconds).AppendCallback(std::move(fn));
    return s;
}

TweenSequence Sequence() { return TweenSequence::Create(); }

int KillTweensOf(const Object& target, bool complete) {
    return TweenManager::Instance().KillTweensOf(target, complete);
}

bool IsTweening(const Object& target) { return TweenManager::Instance().IsTweening(target); }

}  // namespace Tweens
}  // namespace engine
