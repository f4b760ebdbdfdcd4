// One frame of the tween manager with many tweens running: single moves, characters' jump
// sequences, and coin flights along Bézier paths. Also counts heap allocations per frame, which
// must stay at zero once the tweens exist.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {
// Atomic because operator new can be called from several threads; relaxed order is enough for a
// plain count.
std::atomic<long> g_allocations{0};
}

// Replaces the global operator new for the whole program, so allocations inside the engine are
// counted too. A size of 0 is raised to 1 because malloc(0) may return null, which would be taken
// here for running out of memory.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Memory now comes from malloc, so both forms of delete have to hand it back with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;

enum class Kind { Move, JumpSequence, BezierFlight };

void Populate(Scene& scene, Kind kind, int count) {
    for (int i = 0; i < count; ++i) {
        Transform& t = scene.CreateObject("o")->transform();
        // Spreads the targets over 17 by 5 points: i = 20 goes to (3, 0, 0).
        const Vec3 to(static_cast<float>(i % 17), 0.0f, static_cast<float>(i % 5));
        switch (kind) {
            case Kind::Move:
                // At 1/60 a frame, a duration of 1e6 takes 60 million frames, so the move stays in
                // progress while it is timed.
                Tweens::Move(t, to, 1e6f).SetLoops(-1, LoopType::Yoyo);
                break;
            case Kind::JumpSequence: {
                TweenSequence s = Tweens::Sequence();
                // One round lasts 0.2 + 0.5 = 0.7, about 42 frames, so a longer run also times the
                // callback and the restart.
                s.Append(Tweens::Rotate(t, {0, 180, 0}, 0.2f))
                    .Append(Tweens::Jump(t, to, 1.5f, 1, 0.5f))
                    .AppendCallback([] {})
                    .SetLoops(-1, LoopType::Restart);
                break;
            }
            case Kind::BezierFlight: {
                const Vec3 k = to * 0.5f + Vec3(0, 0, 1);
                // Two groups of three points, the first led by k and the second by the target. For
                // i = 72 the target is (4, 0, 2) and k is (2, 0, 2).
                const Vec3 points[] = {k, Vec3(0.0f), k - Vec3(1, 0, 0), to, k + Vec3(1, 0, 0), to};
                Tweens::Path(t, points, 0.8f, {.type = PathType::CubicBezier, .resolution = 5})
                    .SetLoops(-1, LoopType::Yoyo);
                break;
            }
        }
    }
}

void BM_TweenFrame(benchmark::State& state) {
    ResetProcessState();
    const Kind kind = static_cast<Kind>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    {
        Scene scene;
        Populate(scene, kind, count);
        Time::BeginFrame(1.0f / 60.0f);
        TweenManager::Instance().Update(1.0f / 60.0f);  // every tween begins (start values read)
        long frames = 0;
        // Read after populating and the first update, so the cost of creating and starting the
        // tweens isn't charged to the frames.
        const long before = g_allocations.load();
        for (auto _ : state) {
            Time::BeginFrame(1.0f / 60.0f);
            TweenManager::Instance().Update(1.0f / 60.0f);
            ++frames;
        }
        const long allocations = g_allocations.load() - before;
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
        // The library multiplies this count by the iterations and divides by the time: 1000 tweens
        // at 100 microseconds a frame show as 10 million a second.
        state.counters["tweens_per_second"] =
            benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
        // Runs inside the block, while the scene and its transforms still exist, and leaves no
        // tweens behind for the next case.
        ResetProcessState();
    }
}

BENCHMARK(BM_TweenFrame)
    ->ArgNames({"kind", "count"})
    ->Args({static_cast<int>(Kind::Move), 1000})
    ->Args({static_cast<int>(Kind::JumpSequence), 1000})
    ->Args({static_cast<int>(Kind::BezierFlight), 1000});

}  // namespace
