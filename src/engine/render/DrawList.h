#pragma once
// What a frame draws, gathered from the scene and grouped so that a renderer issues one draw per
// group however many objects the board holds: mesh instances by mesh kind (opaque and see-through
// apart), the soft shadows, the particles of every system and the texts standing in the world. Buffers are kept between
// frames; a steady scene allocates nothing.
#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Emblem.h"
#include "engine/render/MeshKind.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

class Scene;
class ParticleSystem;
class WorldText;
struct RenderSettings;

struct MeshInstance {
    Mat4 model{1.0f};
    Color color;
    float smoothness = 0.0f;
    Emblem emblem = Emblem::None;
    FigureFace face = FigureFace::None;
    bool unlit = false;
};

struct MeshBatch {
    MeshKind mesh = MeshKind::Box;
    bool transparent = false;
    std::vector<MeshInstance> instances;
};

// One particle, drawn as a square facing the camera.
struct Billboard {
    Vec3 position{0.0f};
    float size = 1.0f;
    Color color;
};

// A soft shadow on the ground under an object: full darkness over its core, fading to nothing
// over `spread` world units out to `radii`. Round: an ellipse; Box: a rectangle with soft edges.
struct ShadowBlob {
    Vec3 centre{0.0f};  // on the ground it falls on, slid away from the light
    Vec2 radii{0.0f};   // half sizes along x and z, soft edge included
    float spread = 0.0f;
    float opacity = 0.0f;
    ShadowShape shape = ShadowShape::Round;
};

struct WorldTextItem {
    const WorldText* text = nullptr;
    Mat4 model{1.0f};
};

class DrawList {
public:
    // Forgets the last frame and gathers every renderer that draws now, in creation order.
    void Gather(const Scene& scene, const RenderSettings& settings);
    void Clear();

    const MeshBatch& Batch(MeshKind mesh, bool transparent) const { return _batches[Index(mesh, transparent)]; }
    // Opaque batches first (kind order), then see-through ones.
    const std::array<MeshBatch, kMeshKindCount * 2>& Batches() const { return _batches; }
    const std::vector<ShadowBlob>& Shadows() const { return _shadows; }
    const std::vector<Billboard>& Particles() const { return _particles; }
    const std::vector<WorldTextItem>& Texts() const { return _texts; }

    int InstanceCount() const;
    // Batches holding at least one instance: one draw call each.
    int NonEmptyBatchCount() const;

    // The object-space bounds of a mesh under a model matrix, as a world axis-aligned box.
    static void WorldBounds(MeshKind mesh, const Mat4& model, Vec3& outMin, Vec3& outMax);

private:
    static int Index(MeshKind mesh, bool transparent) {
        return (transparent ? kMeshKindCount : 0) + static_cast<int>(mesh);
    }
    void AddShadow(const MeshRenderer& renderer, const Mat4& model, const RenderSettings& settings);

    std::array<MeshBatch, kMeshKindCount* 2> _batches = MakeBatches();
    std::vector<ShadowBlob> _shadows;
    std::vector<Billboard> _particles;
    std::vector<WorldTextItem> _texts;
    std::vector<WorldText*> _foundTexts;
    std::vector<MeshRenderer*> _found;
    std::vector<ParticleSystem*> _systems;

    static std::array<MeshBatch, kMeshKindCount * 2> MakeBatches();
};

}  // namespace engine
