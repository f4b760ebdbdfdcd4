/*
 * Advances the process-wide frame time by the delta it is handed, and measures such deltas on a
 * monotonic clock, clamped to between 0 and 0.1 seconds.
 */
#include "engine/core/Time.h"

#include <chrono>

#include "engine/core/ProcessState.h"

namespace engine {

namespace {
ResetHook resetTime([] { Time::Reset(); });

double NowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void Time::BeginFrame(float deltaTime) {
    ++s_frameCount;
    s_deltaTime = deltaTime;
    s_time += deltaTime;
    // The first frame seeds the average so that it need not climb from 0. Later frames move it a
    // fifth of the way: 0.010 followed by 0.020 gives 0.012.
    s_smoothDeltaTime = s_frameCount == 1 ? deltaTime : s_smoothDeltaTime + (deltaTime - s_smoothDeltaTime) * 0.2f;
}

void Time::Reset() {
    s_deltaTime = 0.0f;
    s_smoothDeltaTime = 0.0f;
    s_time = 0.0;
    s_frameCount = 0;
    s_targetFrameRate = -1;
}

RealClock::RealClock() : _last(NowSeconds()) {}

float RealClock::NextFrameDelta() {
    double now = NowSeconds();
    double dt = now - _last;
    _last = now;
    if (dt > 0.1) dt = 0.1;
    if (dt < 0.0) dt = 0.0;
    return static_cast<float>(dt);
}

}  // namespace engine
