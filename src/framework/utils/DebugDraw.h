#pragma once
// Development-view drawing: lines and spheres that the developer view or a tool may show on top
// of the scene (the pathfinding grid, the handles of a smoothed path). Nothing in play depends on
// them. Without an installed sink every call returns at once, so callers need no checks of their
// own; a sink sees each shape once, with how long it should stay on screen.
#include <functional>

#include "engine/core/Math.h"

namespace _LMR {

struct DebugShape {
    enum class Kind { Line, Sphere };
    Kind kind = Kind::Line;
    engine::Vec3 from{0.0f};  // a line's start, a sphere's centre
    engine::Vec3 to{0.0f};    // a line's end
    float radius = 0.0f;      // a sphere's radius
    engine::Color color;
    float duration = 0.0f;  // seconds on screen; 0 for this frame only
};

class DebugDraw {
public:
    using Sink = std::function<void(const DebugShape&)>;

    static constexpr engine::Color Green{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr engine::Color Red{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr engine::Color Blue{0.0f, 0.0f, 1.0f, 1.0f};
    static constexpr engine::Color Yellow{1.0f, 0.92f, 0.016f, 1.0f};
    static constexpr engine::Color White{1.0f, 1.0f, 1.0f, 1.0f};

    // Replaces the sink (an empty function removes it). Reset with the process state.
    static void SetSink(Sink sink);
    static bool HasSink();

    static void Line(engine::Vec3 from, engine::Vec3 to, engine::Color color, float duration = 0.0f);
    static void Sphere(engine::Vec3 centre, float radius, engine::Color color, float duration = 0.0f);
};

}  // namespace _LMR
