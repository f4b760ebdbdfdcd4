#pragma once
// How a grid path's corners are rounded into Bezier curves before a character walks it.
// Edited in the game settings; the path smoothing helpers read it.
namespace _LMR {

struct PathSmoothingParameters {
    // Length factor of the control points.
    float PullStrength = 0.0f;
    // Upper bound of the distance between an anchor point and its control point.
    float MaxAbsolutePullStrength = 0.0f;
    // True: the pull is PullStrength times the distance between the anchor's neighbours.
    bool PullStrengthIsRelative = false;
    // Points emitted per curve, 2 to 10.
    int Subdivisions = 0;

    static constexpr int kMinSubdivisions = 2;
    static constexpr int kMaxSubdivisions = 10;
};

}  // namespace _LMR
