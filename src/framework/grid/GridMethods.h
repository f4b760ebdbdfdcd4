#pragma once
// Grid positions (x = column from the left edge, y = row from the front edge, rows counting up),
// their row-major list index and their place in world space. One grid step is one world unit
// here; cell size and the board's placement belong to the grid manager.
#include "engine/core/Math.h"

namespace _LMR {

class GridMethods {
public:
    // x + y * width. Any integers are accepted (the product wraps instead of overflowing).
    static int GridPositionToIndex(int x, int y, int width);
    static int GridPositionToIndex(engine::Int2 gridPosition, int width);
    // (index mod width, index div width), truncating toward zero: index -1, width 5 gives (-1, 0).
    // A width of 0 has no columns to map to and gives (0, 0).
    static engine::Int2 IndexToGridPosition(int index, int width);

    static bool IsValidPosition(int x, int y, int width, int height);
    static bool IsValidPosition(engine::Int2 position, int width, int height);
    // One step apart along exactly one axis (diagonals and equal positions are not neighbours).
    static bool AreNeighbourPositions(engine::Int2 posA, engine::Int2 posB);

    // Ground plane: (floor X, floor Z).
    static engine::Int2 WorldToGridPosition(engine::Vec3 worldPosition);
    // Ground plane: (x + offset, 0, y + offset).
    static engine::Vec3 GridToWorldPosition(engine::Int2 gridPosition, float offset = 0.0f);
};

// Conversions to the ground ("top", grid y along world Z) and upright ("front", grid y along
// world Y) planes. The game plays on the top plane.
class Grid {
public:
    static engine::Vec3 ToWorldPositionFront(engine::Int2 gridPosition, float offset = 0.0f);
    static engine::Vec3 ToWorldPositionFrontCenter(engine::Int2 gridPosition);
    static engine::Vec3 ToVector3(engine::Int2 gridPosition);
    static engine::Vec3 ToWorldPositionTop(engine::Int2 gridPosition);
    static engine::Vec3 ToWorldPositionTopCenter(engine::Int2 gridPosition);
    static engine::Vec3 ToWorldPositionTopOffset(engine::Int2 gridPosition, float offset = 0.5f);
    // Floors toward minus infinity: -0.5 becomes -1.
    static engine::Int2 ToGridPositionFront(engine::Vec3 worldPosition);
    static engine::Int2 ToGridPositionTop(engine::Vec3 worldPosition);
};

}  // namespace _LMR
