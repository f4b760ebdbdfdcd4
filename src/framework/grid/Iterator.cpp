/*
 * Runs the index loop as a coroutine and supplies the logging and frame-time helpers that the
 * header's templates share. A missing callback ends the routine without calling onEnd, while a
 * count of 0 or less still goes through both delays and onEnd.
 */
#include "framework/grid/Iterator.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace _LMR {

engine::Routine Iterator::Iterate(int count, IteratorSettings settings, std::function<void(int)> onIteration,
                                  std::function<void()> onEnd) {
    if (!onIteration) {
        LogNullCallback();
        co_return;
    }
    if (settings.DelayBeforeStart() > 0.0f) co_await engine::WaitSeconds{settings.DelayBeforeStart()};
    float t = 0.0f;
    for (int i = 0; i < count; ++i) {
        onIteration(i);
        t += settings.WaitTimePerIteration();
        // Read once per iteration, so test and payment agree: a budget of 0.05 at 0.02 per frame
        // waits two frames and carries 0.01 over.
        const float dt = FrameDuration();
        while (MustWait(t, dt)) {
            co_await engine::NextFrame{};
            t = PayOff(t, dt);
        }
    }
    if (settings.DelayOnEnd() > 0.0f) co_await engine::WaitSeconds{settings.DelayOnEnd()};
    if (onEnd) onEnd();
}

void Iterator::LogNullSequence() { engine::Log::Error("Cannot iterate over null IEnumerable"); }

void Iterator::LogNullCallback() {
    engine::Log::Error("onIteration parameter is null. No point of iterating without a callback.");
}

float Iterator::FrameDuration() { return engine::Time::SmoothDeltaTime(); }

}  // namespace _LMR
