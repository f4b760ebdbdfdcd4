#pragma once
// CPU vertex arrays of the procedural meshes. Each kind is built once, on first use, and shared:
// every renderer uploads the same data.
//
// Winding: for every triangle (a, b, c), cross(b - a, c - a) points out of the surface, along the
// vertex normals. Renderers pick their face culling from that rule.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshKind.h"

namespace engine {

struct MeshVertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec2 uv{0.0f};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle
    Vec3 boundsMin{0.0f};
    Vec3 boundsMax{0.0f};

    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
};

// The shared, cached mesh of a kind.
const MeshData& GetProceduralMesh(MeshKind kind);

// Builds a fresh copy (what the cache holds).
MeshData BuildProceduralMesh(MeshKind kind);

}  // namespace engine
