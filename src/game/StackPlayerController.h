#pragma once
// The stack game's input: a finger going down on a ready stack sends every character of that
// stack on its way, top first, lets the boxes and pipes next to the tapped cell react, and has the
// board recompute its blocked cells and ready characters. A stack whose top character refuses
// sends nothing and changes nothing, and so does a tap on a character that has already left its
// cell. A blocked stack says so: its characters shake (their "Angry" animation), a soft sound
// plays and the phone gives a soft tick.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "framework/level/PlayerController.h"

namespace _LMR {
class GridEntity;
}

class StackPlayerController : public _LMR::PlayerController {
public:
    // Raised once for every tap that sent a stack, with its cell, after the obstacles next to it
    // reacted and the board settled its readiness: the taps the game accepted, in order.
    static inline engine::Event<engine::Int2> OnStackSent;

protected:
    void OnFingerDown(const engine::TouchFinger& finger) override;

private:
    static void RefuseBlockedStack(const std::vector<_LMR::GridEntity*>& stack);
};
