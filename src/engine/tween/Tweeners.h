#pragma once
// Inside the tween library: the single tweens, one class per kind of value. Each reads its start
// value in Capture (when the tween begins) and applies a progress in Apply. The manager only
// applies them while their target is alive, so the Transform pointers are never used after death.
#include <functional>
#include <memory>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/Tweens.h"

namespace engine::detail {

// Exact at both ends, so a tween lands on the very value it was given.
template <typename T>
T Mix(const T& a, const T& b, float progress) {
    if (progress == 1.0f) return b;
    if (progress == 0.0f) return a;
    return a + (b - a) * progress;
}

// Any value reached through a getter and a setter.
template <typename T>
class ValueTweener final : public Tweener {
public:
    std::function<T()> getter;
    std::function<void(T)> setter;
    T endValue{};

protected:
    void Capture() override {
        _from = getter();
        _to = relative ? _from + endValue : endValue;
    }
    void Apply(float progress) override { setter(Mix(_from, _to, progress)); }

private:
    T _from{};
    T _to{};
};

// The world or local position of a transform, along arcs.
class JumpTweener final : public Tweener {
public:
    Transform* transform = nullptr;
    bool local = false;
    Vec3 endValue{0.0f};
    float power = 0.0f;
    int jumps = 1;

protected:
    void Capture() override;
    void Apply(float progress) override;

private:
    Vec3 _from{0.0f};
    Vec3 _to{0.0f};
};

class RotationTweener final : public Tweener {
public:
    Transform* transform = nullptr;
    bool local = false;
    RotateMode mode = RotateMode::Fast;
    Vec3 angles{0.0f};

protected:
    void Capture() override;
    void Apply(float progress) override;
    void OnLoopWrap(bool backward) override;

private:
    Quat Get() const;
    void Set(Quat q);

    Quat _fromQ = QuatIdentity();
    Quat _toQ = QuatIdentity();
    Vec3 _fromEuler{0.0f};
    Vec3 _toEuler{0.0f};
    Vec3 _axis{0.0f, 1.0f, 0.0f};
    float _totalDegrees = 0.0f;
    float _appliedDegrees = 0.0f;  // axis modes: how much has been added so far in this loop
};

class PathTweener final : public Tweener {
public:
    PathTweener(PathType type, std::span<const Vec3> waypoints, int resolution) : path(type, waypoints, resolution) {}
    Transform* transform = nullptr;
    bool local = false;
    TweenPath path;
    bool orientToPath = false;
    float lookAhead = 0.01f;
    Vec3 up{0.0f, 1.0f, 0.0f};

protected:
    void Capture() override;
    void Apply(float progress) override;
};

// Registers a new single tween: target, default ease, duration.
template <typename T>
T& NewTweener(std::unique_ptr<T> tween, Object* target, float duration, TweenId& id) {
    T& ref = *tween;
    tween->hasTarget = target != nullptr;
    tween->target = Ref<Object>(target);
    tween->ease = DefaultEase();
    tween->duration = duration > 0.0f ? duration : 0.0;
    id = TweenManager::Instance().Add(std::move(tween));
    return ref;
}

}  // namespace engine::detail
