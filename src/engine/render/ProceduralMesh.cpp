#include "engine/render/ProceduralMesh.h"

#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Detail: enough for smooth outlines at the sizes the board shows, few enough triangles that a
// board of hundreds of characters stays cheap for a software rasteriser.
constexpr int kSegments = 16;        // around the y axis
constexpr int kArcSteps = 4;         // per quarter circle
constexpr int kFigureSegments = 12;  // characters are many and small on screen
constexpr int kFigureArcSteps = 3;

uint32_t AddVertex(MeshData& mesh, Vec3 position, Vec3 normal, Vec2 uv) {
    mesh.vertices.push_back({position, glm::normalize(normal), uv});
    return static_cast<uint32_t>(mesh.vertices.size() - 1);
}

void AddTriangle(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c) {
    mesh.indices.push_back(a);
    mesh.indices.push_back(b);
    mesh.indices.push_back(c);
}

// A flat rectangle centred on `centre`, facing `normal`; cross(u, v) must equal normal.
void AddFace(MeshData& mesh, Vec3 centre, Vec3 u, Vec3 v, Vec3 normal) {
    uint32_t a = AddVertex(mesh, centre + (-u - v) * 0.5f, normal, {0, 0});
    uint32_t b = AddVertex(mesh, centre + (u - v) * 0.5f, normal, {1, 0});
    uint32_t c = AddVertex(mesh, centre + (u + v) * 0.5f, normal, {1, 1});
    uint32_t d = AddVertex(mesh, centre + (-u + v) * 0.5f, normal, {0, 1});
    AddTriangle(mesh, a, b, c);
    AddTriangle(mesh, a, c, d);
}

// One point of a profile turned about the y axis: radius, height and the outward normal in the
// (radius, height) plane.
struct ProfilePoint {
    float radius;
    float y;
    Vec2 normal;
};

// Surface of revolution of a profile listed from bottom to top. A point listed twice with two
// normals makes a hard edge.
void AddRevolution(MeshData& mesh, const std::vector<ProfilePoint>& profile, float vScale, float vOffset,
                   int segments = kSegments) {
    const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    for (const ProfilePoint& p : profile) {
        for (int j = 0; j <= segments; ++j) {
            float u = static_cast<float>(j) / static_cast<float>(segments);
            float theta = u * 2.0f * kPi;
            float c = std::cos(theta), s = std::sin(theta);
            AddVertex(mesh, {p.radius * c, p.y, p.radius * s}, {p.normal.x * c, p.normal.y, p.normal.x * s},
                      {u, p.y * vScale + vOffset});
        }
    }
    const uint32_t ring = static_cast<uint32_t>(segments) + 1;
    for (uint32_t i = 0; i + 1 < profile.size(); ++i) {
        // Next to a pole (a ring of radius 0) one triangle of each pair has no area: left out.
        const bool lowerIsPole = profile[i].radius < 1e-6f;
        const bool upperIsPole = profile[i + 1].radius < 1e-6f;
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            uint32_t a = first + i * ring + j;
            uint32_t b = a + 1;
            uint32_t d = a + ring;
            uint32_t c = d + 1;
            if (!upperIsPole) AddTriangle(mesh, a, d, c);
            if (!lowerIsPole) AddTriangle(mesh, a, c, b);
        }
    }
}

// Quarter (or any) arc of a circle centred at (centreRadius, centreY), from angle a0 to a1 (radians,
// 0 pointing outwards, pi/2 pointing up), appended to a profile.
void AppendArc(std::vector<ProfilePoint>& profile, float centreRadius, float centreY, float radius, float a0, float a1,
               int steps, bool includeFirst = true) {
    for (int i = includeFirst ? 0 : 1; i <= steps; ++i) {
        float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
        Vec2 n{std::cos(a), std::sin(a)};
        profile.push_back({centreRadius + radius * n.x, centreY + radius * n.y, n});
    }
}

// A flat disc at height y facing up (+1) or down (-1).
void AddDisc(MeshData& mesh, float y, float radius, float facing) {
    Vec3 normal{0.0f, facing, 0.0f};
    uint32_t centre = AddVertex(mesh, {0, y, 0}, normal, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    for (int j = 0; j <= kSegments; ++j) {
        float theta = static_cast<float>(j) / kSegments * 2.0f * kPi;
        float c = std::cos(theta), s = std::sin(theta);
        AddVertex(mesh, {radius * c, y, radius * s}, normal, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (uint32_t j = 0; j < static_cast<uint32_t>(kSegments); ++j) {
        if (facing > 0) AddTriangle(mesh, centre, first + j + 1, first + j);
        else AddTriangle(mesh, centre, first + j, first + j + 1);
    }
}

void BuildBox(MeshData& m) {
    const Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    AddFace(m, x * 0.5f, y, z, x);
    AddFace(m, -x * 0.5f, z, y, -x);
    AddFace(m, y * 0.5f, z, x, y);
    AddFace(m, -y * 0.5f, x, z, -y);
    AddFace(m, z * 0.5f, x, y, z);
    AddFace(m, -z * 0.5f, y, x, -z);
}

void BuildCylinder(MeshData& m) {
    AddRevolution(m, {{0.5f, -0.5f, {1, 0}}, {0.5f, 0.5f, {1, 0}}}, 1.0f, 0.5f);
    AddDisc(m, 0.5f, 0.5f, 1.0f);
    AddDisc(m, -0.5f, 0.5f, -1.0f);
}

void BuildSphere(MeshData& m) {
    std::vector<ProfilePoint> profile;
    AppendArc(profile, 0.0f, 0.0f, 0.5f, -kPi / 2, kPi / 2, 2 * kArcSteps);
    AddRevolution(m, profile, 1.0f, 0.5f);
}

void BuildCapsule(MeshData& m) {
    std::vector<ProfilePoint> profile;
    AppendArc(profile, 0.0f, -0.5f, 0.5f, -kPi / 2, 0.0f, kArcSteps);
    AppendArc(profile, 0.0f, 0.5f, 0.5f, 0.0f, kPi / 2, kArcSteps);
    AddRevolution(m, profile, 0.5f, 0.5f);
}

void BuildPlane(MeshData& m) {
    AddFace(m, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    for (MeshVertex& v : m.vertices) v.uv = {v.position.x + 0.5f, v.position.z + 0.5f};
}

void BuildQuad(MeshData& m) {
    AddFace(m, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1});
    for (MeshVertex& v : m.vertices) v.uv = {v.position.x + 0.5f, v.position.y + 0.5f};
}

// A character: a rounded body that narrows to the shoulders, and a round head on top. The front
// of the body (-z) is where renderers put the type's emblem.
void BuildRoundedFigure(MeshData& m) {
    std::vector<ProfilePoint> body;
    body.push_back({0.0f, 0.0f, {0, -1}});
    AppendArc(body, 0.34f, 0.08f, 0.08f, -kPi / 2, 0.0f, kFigureArcSteps);
    AppendArc(body, 0.22f, 0.48f, 0.14f, 0.0f, kPi / 2, kFigureArcSteps);
    body.push_back({0.0f, 0.62f, {0, 1}});
    AddRevolution(m, body, 1.0f, 0.0f, kFigureSegments);

    std::vector<ProfilePoint> head;
    const float headCentre = 0.77f, headRadius = 0.23f;
    AppendArc(head, 0.0f, headCentre, headRadius, -kPi / 2, kPi / 2, 2 * kFigureArcSteps);
    AddRevolution(m, head, 1.0f, 0.0f, kFigureSegments);
}

void ComputeBounds(MeshData& m) {
    if (m.vertices.empty()) return;
    m.boundsMin = m.boundsMax = m.vertices.front().position;
    for (const MeshVertex& v : m.vertices) {
        m.boundsMin = glm::min(m.boundsMin, v.position);
        m.boundsMax = glm::max(m.boundsMax, v.position);
    }
}

}  // namespace

MeshData BuildProceduralMesh(MeshKind kind) {
    MeshData mesh;
    switch (kind) {
        case MeshKind::Box:
            BuildBox(mesh);
            break;
        case MeshKind::Cylinder:
            BuildCylinder(mesh);
            break;
        case MeshKind::Sphere:
            BuildSphere(mesh);
            break;
        case MeshKind::Capsule:
            BuildCapsule(mesh);
            break;
        case MeshKind::Plane:
            BuildPlane(mesh);
            break;
        case MeshKind::Quad:
            BuildQuad(mesh);
            break;
        case MeshKind::RoundedFigure:
            BuildRoundedFigure(mesh);
            break;
        default:
            throw std::out_of_range("kind: unknown mesh kind " + std::to_string(static_cast<int>(kind)));
    }
    ComputeBounds(mesh);
    return mesh;
}

const MeshData& GetProceduralMesh(MeshKind kind) {
    // Built lazily and kept for the whole run; the data never changes, so tests need no reset.
    static std::array<std::unique_ptr<MeshData>, kMeshKindCount> cache;
    int index = static_cast<int>(kind);
    if (index < 0 || index >= kMeshKindCount)
        throw std::out_of_range("kind: unknown mesh kind " + std::to_string(index));
    if (!cache[index]) cache[index] = std::make_unique<MeshData>(BuildProceduralMesh(kind));
    return *cache[index];
}

}  // namespace engine
