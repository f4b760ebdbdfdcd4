/*
 * Passes each line or sphere to one process-wide sink, or drops it when none is installed.
 */
#include "framework/utils/DebugDraw.h"

#include <utility>

#include "engine/core/ProcessState.h"

namespace _LMR {

namespace {
// A function-local static is built on first use, so it is ready even if another file's static
// initialiser calls SetSink.
DebugDraw::Sink& CurrentSink() {
    static DebugDraw::Sink sink;
    return sink;
}
engine::ResetHook s_resetSink([] { CurrentSink() = nullptr; });
}  // namespace

void DebugDraw::SetSink(Sink sink) { CurrentSink() = std::move(sink); }

bool DebugDraw::HasSink() { return static_cast<bool>(CurrentSink()); }

void DebugDraw::Line(engine::Vec3 from, engine::Vec3 to, engine::Color color, float duration) {
    const Sink& sink = CurrentSink();
    if (!sink) return;
    sink(DebugShape{DebugShape::Kind::Line, from, to, 0.0f, color, duration});
}

void DebugDraw::Sphere(engine::Vec3 centre, float radius, engine::Color color, float duration) {
    const Sink& sink = CurrentSink();
    if (!sink) return;
    // A sphere has no second point, so its centre fills both from and to.
    sink(DebugShape{DebugShape::Kind::Sphere, centre, centre, radius, color, duration});
}

}  // namespace _LMR
