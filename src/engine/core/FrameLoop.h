#pragma once
// The frame loop. Every frame runs these phases, in this order:
//   1 Input        platform events and input (finger-down/up notifications, keys pressed this frame)
//   2 Starts       pending Start calls
//   3 Update       Update of every component, in creation order
//   4 Routines     delayed pool despawns, then routines waiting for a frame, for seconds or for a
//                  condition, in the order they were started
//   5 Tweens       tweens, in the order they were started
//   6 LateUpdate   LateUpdate of every component, in creation order
//   7 Render       drawing (and anything that must see the frame's final state)
//   8 EndOfFrame   routines waiting for the end of the frame
//   9 Destruction  objects and components destroyed during the frame are freed
// Services (input, tweens, particles, audio, renderer) attach to their phase with AddHook; a
// phase's hooks run after its built-in work, in the order they were added.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Time.h"

namespace engine {

class Scene;

enum class FramePhase { Input, Starts, Update, Routines, Tweens, LateUpdate, Render, EndOfFrame, Destruction, Count };

class FrameLoop {
public:
    FrameLoop(Scene& scene, Clock& clock);

    void AddHook(FramePhase phase, std::function<void()> hook);

    // Begins the scene if needed, then runs one frame.
    void Step();
    void StepFrames(int frames);
    // Runs frames until at least `seconds` of game time have passed.
    void StepSeconds(float seconds);
    // Runs frames until done() holds (checked after each frame) or maxFrames have run.
    // Returns whether done() held.
    bool StepUntil(const std::function<bool()>& done, int maxFrames);

    Scene& GetScene() { return _scene; }
    Clock& GetClock() { return _clock; }

private:
    void RunHooks(FramePhase phase);

    Scene& _scene;
    Clock& _clock;
    std::vector<std::function<void()>> _hooks[static_cast<int>(FramePhase::Count)];
};

}  // namespace engine
