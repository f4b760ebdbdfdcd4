#pragma once
// Making tweens. Every factory starts a playing tween with the default ease (DefaultEase(),
// initially OutQuad); chain settings on the handle it returns:
//
//   Tweens::Jump(coin.transform(), slot, 1.5f, 1, 0.4f).SetEase(Ease::OutQuad).OnComplete([this] { Land(); });
//   TweenSequence s = Tweens::Sequence();
//   s.Append(Tweens::Rotate(t, {0, 180, 0}, 0.2f)).Append(Tweens::Jump(t, target, 1.0f, 1, 0.5f));
//
// Transform tweens stop (silently) as soon as the transform's object is destroyed. Tweens of plain
// values (Float, Vector2, Vector3) have no target; SetLink(object) ties them to an object's life.
// UI tweens (canvas-group alpha, anchored position, size delta) are in UiTweens.h.
#include <functional>
#include <span>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"

namespace engine {

class FrameLoop;
class Object;
class Transform;

enum class RotateMode : uint8_t {
    Fast,           // to the target orientation the shortest way
    FastBeyond360,  // Euler angles interpolated as numbers: (0, 720, 0) turns twice
    WorldAxisAdd,   // adds a rotation of |angles| degrees about the world axis `angles` points along
    LocalAxisAdd,   // the same about the object's own axis; adds to whatever else turns the object
};

struct PathOptions {
    PathType type = PathType::CatmullRom;
    int resolution = 10;        // measuring pieces per segment
    bool orientToPath = false;  // turn the object's forward (+z) along the path
    float lookAhead = 0.01f;    // fraction of the path ahead that the object looks at
    Vec3 up{0.0f, 1.0f, 0.0f};
};

namespace Tweens {

// Advances the tweens of `loop`'s scene in its Tweens phase. Install once per frame loop.
void Install(FrameLoop& loop);

Tween Move(Transform& transform, Vec3 to, float duration);
Tween LocalMove(Transform& transform, Vec3 to, float duration);
// Hops to `to`: `jumps` arcs of height `power` above the straight line; lands exactly on `to`.
Tween Jump(Transform& transform, Vec3 to, float power, int jumps, float duration);
Tween LocalJump(Transform& transform, Vec3 to, float power, int jumps, float duration);
// Euler angles in degrees (the engine's convention: Z, then X, then Y).
Tween Rotate(Transform& transform, Vec3 eulerAngles, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& transform, Vec3 eulerAngles, float duration, RotateMode mode = RotateMode::Fast);
// Local scale.
Tween Scale(Transform& transform, Vec3 to, float duration);
Tween Scale(Transform& transform, float to, float duration);
// Along a path starting where the object stands when the tween begins (see TweenPath.h).
Tween Path(Transform& transform, std::span<const Vec3> waypoints, float duration, const PathOptions& options = {});
Tween LocalPath(Transform& transform, std::span<const Vec3> waypoints, float duration, const PathOptions& options = {});

Tween Float(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
Tween Vector2(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration);
Tween Vector3(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration);

// Runs fn once after `seconds`.
Tween DelayedCall(float seconds, Callback fn);
// A new, empty, playing sequence (same as TweenSequence::Create()).
TweenSequence Sequence();

// Kills every tween that changes `target` or is linked to it (also inside sequences).
int KillTweensOf(const Object& target, bool complete = false);
bool IsTweening(const Object& target);

}  // namespace Tweens
}  // namespace engine
