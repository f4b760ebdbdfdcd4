/*
 * Drives the game one frame at a time: Step begins the scene if needed, advances the game time and
 * then alternates the scene's own work with the hooks of each phase, while the multi-frame calls
 * only repeat Step until their count, time or condition is met.
 */
#include "engine/core/FrameLoop.h"

#include "engine/core/Scene.h"
#include "engine/pool/ObjectPool.h"

namespace engine {

FrameLoop::FrameLoop(Scene& scene, Clock& clock) : _scene(scene), _clock(clock) {}

void FrameLoop::AddHook(FramePhase phase, std::function<void()> hook) {
    _hooks[static_cast<int>(phase)].push_back(std::move(hook));
}

void FrameLoop::RunHooks(FramePhase phase) {
    auto& list = _hooks[static_cast<int>(phase)];
    for (size_t i = 0; i < list.size(); ++i) list[i]();
}

void FrameLoop::Step() {
    if (!_scene.HasBegun()) _scene.Begin();
    Time::BeginFrame(_clock.NextFrameDelta());

    RunHooks(FramePhase::Input);
    _scene.RunStarts();
    RunHooks(FramePhase::Starts);
    _scene.RunUpdates();
    RunHooks(FramePhase::Update);
    _scene.Pool().Update();
    _scene.Routines().RunFramePhase();
    RunHooks(FramePhase::Routines);
    RunHooks(FramePhase::Tweens);
    _scene.RunLateUpdates();
    RunHooks(FramePhase::LateUpdate);
    RunHooks(FramePhase::Render);
    _scene.Routines().RunEndOfFramePhase();
    RunHooks(FramePhase::EndOfFrame);
    _scene.RunDestruction();
    RunHooks(FramePhase::Destruction);
}

void FrameLoop::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

void FrameLoop::StepSeconds(float seconds) {
    // The small slack keeps rounding in the summed frame times from costing an extra frame. With
    // frames of 0.25 s, a call for 0.6 s runs three: 0.25 and 0.5 fall short, 0.75 does not.
    const double end = Time::SecondsD() + seconds - 1e-6;
    do {
        Step();
    } while (Time::SecondsD() < end);
}

bool FrameLoop::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        Step();
        if (done()) return true;
    }
    // Reached without a frame when maxFrames is zero or less, so a condition that already holds
    // still returns true.
    return done();
}

}  // namespace engine
