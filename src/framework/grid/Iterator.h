#pragma once
// Spreads a loop over frames: one callback per index or element at a chosen rate in seconds per
// iteration, with optional waits before the first and after the last call, then an end callback.
// Meant for staggered effects such as revealing cells one after another:
//
//     StartRoutine(Iterator::IterateOn(&cells, IteratorSettings(0.05f), [](GridCell* c) { c->Reveal(); }));
//
// Pacing: after each call the iteration's budget is added to a running total t, and while
// t >= the smoothed frame duration dt the routine waits one frame and pays dt off. A budget
// shorter than a frame runs several calls in one frame and carries the rest over.
//
// A frame that takes no time (time stands still, or no frame has run yet) cannot pay anything
// off, and a smoothed duration decaying towards 0 would make the waits grow without bound. So a
// frame shorter than kMinFrameDuration counts as taking no time: an iteration with a budget then
// waits exactly one frame and its budget is dropped (one call per frame), and an iteration
// without a budget (WaitTimePerIteration 0) does not wait. No iteration can wait forever.
//
// The element variants keep a pointer to the sequence: it must outlive the routine.
#include <functional>
#include <utility>

#include "engine/core/Routine.h"

namespace _LMR {

class IteratorSettings {
public:
    explicit IteratorSettings(float waitTimePerIteration) : IteratorSettings(waitTimePerIteration, 0.0f, 0.0f) {}
    IteratorSettings(float waitTimePerIteration, float delayBeforeStart, float delayOnEnd)
        : _waitTimePerIteration(waitTimePerIteration), _delayBeforeStart(delayBeforeStart), _delayOnEnd(delayOnEnd) {}

    // Seconds of budget added per iteration.
    float WaitTimePerIteration() const { return _waitTimePerIteration; }
    // Seconds waited before the first iteration; no wait when <= 0.
    float DelayBeforeStart() const { return _delayBeforeStart; }
    // Seconds waited after the last iteration, before the end callback; no wait when <= 0.
    float DelayOnEnd() const { return _delayOnEnd; }

private:
    float _waitTimePerIteration;
    float _delayBeforeStart;
    float _delayOnEnd;
};

class Iterator {
public:
    // Frames shorter than this count as taking no time (see above).
    static constexpr float kMinFrameDuration = 1e-4f;  // seconds

    // onIteration receives 0 .. count - 1.
    static engine::Routine Iterate(int count, IteratorSettings settings, std::function<void(int)> onIteration,
                                   std::function<void()> onEnd = {});

    // One call per element, in the sequence's order.
    template <typename Sequence>
    static engine::Routine IterateOn(const Sequence* sequence, IteratorSettings settings,
                                     std::function<void(const typename Sequence::value_type&)> onIteration,
                                     std::function<void()> onEnd = {}) {
        if (sequence == nullptr) {
            LogNullSequence();
            co_return;
        }
        if (!onIteration) {
            LogNullCallback();
            co_return;
        }
        if (settings.DelayBeforeStart() > 0.0f) co_await engine::WaitSeconds{settings.DelayBeforeStart()};
        float t = 0.0f;
        for (const auto& element : *sequence) {
            onIteration(element);
            t += settings.WaitTimePerIteration();
            const float dt = FrameDuration();
            while (MustWait(t, dt)) {
                co_await engine::NextFrame{};
                t = PayOff(t, dt);
            }
        }
        if (settings.DelayOnEnd() > 0.0f) co_await engine::WaitSeconds{settings.DelayOnEnd()};
        if (onEnd) onEnd();
    }

    // As above, with the element's index counted from 0 in call order.
    template <typename Sequence>
    static engine::Routine IterateOn(const Sequence* sequence, IteratorSettings settings,
                                     std::function<void(const typename Sequence::value_type&, int)> onIteration,
                                     std::function<void()> onEnd = {}) {
        if (sequence == nullptr) {
            LogNullSequence();
            co_return;
        }
        if (!onIteration) {
            LogNullCallback();
            co_return;
        }
        // The element-only routine does the pacing; this wrapper adds the running index.
        std::function<void(const typename Sequence::value_type&)> withIndex =
            [index = 0, onIteration](const typename Sequence::value_type& element) mutable {
                onIteration(element, index++);
            };
        co_await IterateOn(sequence, settings, std::move(withIndex), std::move(onEnd));
    }

private:
    static void LogNullSequence();
    static void LogNullCallback();
    static float FrameDuration();
    // Whether the budget t still covers a frame of duration dt (see the header comment for short frames).
    static bool MustWait(float t, float dt) { return dt >= kMinFrameDuration ? t >= dt : t > 0.0f; }
    static float PayOff(float t, float dt) { return dt >= kMinFrameDuration ? t - dt : 0.0f; }
};

}  // namespace _LMR
