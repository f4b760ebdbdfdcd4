#pragma once
// Frame time, process-wide (like the clock on the wall, there is one). The frame loop advances it;
// everything else reads it.
#include <cstdint>

namespace engine {

class Time {
public:
    static float DeltaTime() { return s_deltaTime; }
    static float SmoothDeltaTime() { return s_smoothDeltaTime; }
    // Seconds since the first frame began.
    static float Seconds() { return static_cast<float>(s_time); }
    static double SecondsD() { return s_time; }
    // 1 during the first frame, 0 before it.
    static uint64_t FrameCount() { return s_frameCount; }
    static int TargetFrameRate() { return s_targetFrameRate; }
    static void SetTargetFrameRate(int fps) { s_targetFrameRate = fps; }

    // For the frame loop and tests.
    static void BeginFrame(float deltaTime);
    static void Reset();

private:
    static inline float s_deltaTime = 0.0f;
    static inline float s_smoothDeltaTime = 0.0f;
    static inline double s_time = 0.0;
    static inline uint64_t s_frameCount = 0;
    static inline int s_targetFrameRate = -1;
};

// Where frame deltas come from.
class Clock {
public:
    virtual ~Clock() = default;
    virtual float NextFrameDelta() = 0;
};

// Fixed steps, for tests and headless runs: every frame lasts exactly 1/fps seconds.
class ManualClock : public Clock {
public:
    explicit ManualClock(float framesPerSecond = 60.0f) : _step(1.0f / framesPerSecond) {}
    float NextFrameDelta() override { return _step; }
    void SetStep(float seconds) { _step = seconds; }
    float Step() const { return _step; }

private:
    float _step;
};

// Wall-clock time between frames (clamped so a stall does not teleport the game).
class RealClock : public Clock {
public:
    RealClock();
    float NextFrameDelta() override;

private:
    double _last;
};

}  // namespace engine
