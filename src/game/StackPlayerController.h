#pragma once
// The stack game's input: a finger going down on a ready stack sends every character of that
// stack on its way, top first, lets the boxes and pipes next to the tapped cell react, and has the
// board recompute its blocked cells and ready characters. A stack whose top character refuses
// sends nothing and changes nothing, and so does a tap on a character that has already left its
// cell. A blocked stack says so: its characters shake (their "Angry" animation), a soft sound
// plays and the phone gives a soft tick.
//
// The tap ray reaches as far as the camera sees (its far plane along the ray), and never less
// than the authored length, so taps work however far the camera pulls back for a big board. It is
// cast only at the characters that can stand in its way: the stacks of the cells its ground track
// crosses (the board is its own broad phase; a character's tap volume stays within its cell) and
// the characters of the slot row and the queue at the exit.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "framework/level/PlayerController.h"

namespace _LMR {
class GridEntity;
}
namespace engine {
class BoxCollider;
class Camera;
}  // namespace engine
class StackGridManager;

class StackPlayerController : public _LMR::PlayerController {
public:
    // Raised once for every tap that sent a stack, with its cell, after the obstacles next to it
    // reacted and the board settled its readiness: the taps the game accepted, in order.
    static inline engine::Event<engine::Int2> OnStackSent;
    // How long the tap ray through this camera is.
    float RayLength(const engine::Camera& camera, const engine::Ray& ray) const {
        return TapRayLength(camera, ray, MaxDistanceRay());
    }
    // The same for any ray through the camera: as far as the camera sees, and at least `atLeast`.
    static float TapRayLength(const engine::Camera& camera, const engine::Ray& ray, float atLeast);
    // The first tap volume on the interactable layers the ray meets within `length`, or null.
    engine::BoxCollider* FirstHit(const engine::Ray& ray, float length);

protected:
    void OnFingerDown(const engine::TouchFinger& finger) override;

private:
    void RefuseBlockedStack(const std::vector<_LMR::GridEntity*>& stack) const;

    // The colliders the ray can hit within `length`, into _candidates. False when the board
    // cannot serve as broad phase (no board, or cells not one unit apart): then every collider is tried.
    bool GatherCandidates(const StackGridManager* grid, const engine::Ray& ray, float length);

    std::vector<engine::BoxCollider*> _candidates;  // reused: a tap allocates nothing once grown
};
