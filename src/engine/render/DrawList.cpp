/*
 * Turns the scene into flat lists of things to draw. Gather empties the previous frame's lists,
 * then walks the mesh renderers, particle systems and world texts in turn, dropping whatever would
 * not show. Each mesh lands in the batch for its kind and opacity, and AddShadow derives a ground
 * blob from its world bounds. The lists are refilled in place, so references handed out earlier
 * show the new frame after the next Gather.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldText.h"

namespace engine {

// The layout must match Index: see-through batches follow all the opaque ones, so slot 9 is 7 + 2,
// the see-through Sphere.
std::array<MeshBatch, kMeshKindCount * 2> DrawList::MakeBatches() {
    std::array<MeshBatch, kMeshKindCount * 2> batches;
    for (int i = 0; i < kMeshKindCount * 2; ++i) {
        batches[i].mesh = static_cast<MeshKind>(i % kMeshKindCount);
        batches[i].transparent = i >= kMeshKindCount;
    }
    return batches;
}

void DrawList::Clear() {
    // Only the instances go; the batches keep their mesh and transparent tags, which are set once
    // by MakeBatches, and their storage.
    for (MeshBatch& batch : _batches) batch.instances.clear();
    _shadows.clear();
    _particles.clear();
    _texts.clear();
}

void DrawList::Gather(const Scene& scene, const RenderSettings& settings) {
    Clear();
    _found.clear();
    scene.FindComponents<MeshRenderer>(_found);
    for (MeshRenderer* renderer : _found) {
        if (!renderer->ShouldDraw()) continue;
        const Material& material = renderer->GetMaterial();
        // A fully faded object is skipped before the shadow step, so it leaves no shadow either.
        if (material.color.a <= 0.0f) continue;
        MeshInstance instance;
        instance.model = renderer->MeshToWorldMatrix();
        instance.color = material.color;
        instance.smoothness = material.smoothness;
        instance.emblem = renderer->GetEmblem();
        instance.face = renderer->GetFace();
        instance.unlit = material.unlit;
        _batches[Index(renderer->Mesh(), material.color.a < 1.0f)].instances.push_back(instance);
        if (renderer->CastShadows()) AddShadow(*renderer, instance.model, settings);
    }
    _systems.clear();
    scene.FindComponents<ParticleSystem>(_systems);
    for (ParticleSystem* system : _systems) {
        if (!system->IsActiveAndEnabled()) continue;
        for (const Particle& p : system->Particles())
            if (p.color.a > 0.0f && p.size > 0.0f) _particles.push_back({p.position, p.size, p.color});
    }
    _foundTexts.clear();
    scene.FindComponents<WorldText>(_foundTexts);
    // The items hold plain pointers to the texts, so they must be used while those components
    // still exist.
    for (WorldText* text : _foundTexts)
        if (text->ShouldDraw()) _texts.push_back({text, text->transform().LocalToWorldMatrix()});
}

void DrawList::WorldBounds(MeshKind mesh, const Mat4& model, Vec3& outMin, Vec3& outMax) {
    const MeshData& data = GetProceduralMesh(mesh);
    // Centre and half extents transformed; the absolute matrix gives the enclosing box.
    Vec3 centre = (data.boundsMin + data.boundsMax) * 0.5f;
    Vec3 half = (data.boundsMax - data.boundsMin) * 0.5f;
    Vec3 worldCentre = Vec3(model * Vec4(centre, 1.0f));
    Vec3 worldHalf{0.0f};
    // Matrices are indexed column first. Absolute values keep the terms from cancelling: a unit
    // box turned 45 degrees about y gets a half width of 0.354 + 0.354 = 0.707 along x.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) worldHalf[row] += std::fabs(model[col][row]) * half[col];
    outMin = worldCentre - worldHalf;
    outMax = worldCentre + worldHalf;
}

void DrawList::AddShadow(const MeshRenderer& renderer, const Mat4& model, const RenderSettings& settings) {
    Vec3 lo, hi;
    WorldBounds(renderer.Mesh(), model, lo, hi);
    const float ground = renderer.ShadowGround().value_or(settings.shadowGroundHeight);
    float height = lo.y - ground;
    if (hi.y < ground) return;  // under the ground
    // With a fade height of 4, an object 1 above the ground keeps 75% of its shadow. One dipping
    // into the ground counts as height 0, and a fade height of 0 or less turns fading off.
    float fade = settings.shadowFadeHeight > 0.0f ? Clamp01(std::max(height, 0.0f) / settings.shadowFadeHeight) : 0.0f;
    float opacity = settings.shadowColor.a * renderer.GetColor().a * (1.0f - fade);
    if (opacity <= 0.0f) return;
    ShadowBlob blob;
    blob.shape = renderer.GetShadowShape();
    // The higher the object's middle stands, the farther its shadow slides away from the light
    // and the softer its edge.
    const float rise = std::max((lo.y + hi.y) * 0.5f - ground, 0.0f);
    Vec2 slide(0.0f);
    const Vec3 light = settings.light.direction;
    // Light direction (0.5, -1, 0) with rise 2 and shadowSlide 1 moves the blob 1 unit along x.
    // Light that is nearly level or points upwards would give a huge or reversed slide, so the
    // blob then stays underneath.
    if (light.y < -0.05f) slide = Vec2(light.x, light.z) / -light.y * (rise * settings.shadowSlide);
    blob.centre = {(lo.x + hi.x) * 0.5f + slide.x, ground, (lo.z + hi.z) * 0.5f + slide.y};
    const Vec2 half((hi.x - lo.x) * 0.5f, (hi.z - lo.z) * 0.5f);
    if (blob.shape == ShadowShape::Box) {
        // Dark right up to the object's sides, fading out around them.
        blob.spread = 0.35f + 0.5f * rise;
        // Radii less spread is the dark core, here exactly the object's half size.
        blob.radii = half + Vec2(blob.spread);
    } else {
        // Dark under the object, a wide soft edge from its foot out.
        blob.spread = std::min(half.x, half.y) * 0.8f + 0.3f * rise;
        // The core is 80% of the half size: a half size of 0.5 resting on the ground gives spread
        // 0.4, radii 0.8 and core 0.4.
        blob.radii = half * 0.8f + Vec2(blob.spread);
    }
    blob.opacity = opacity;
    _shadows.push_back(blob);
}

int DrawList::InstanceCount() const {
    int count = 0;
    for (const MeshBatch& batch : _batches) count += static_cast<int>(batch.instances.size());
    return count;
}

int DrawList::NonEmptyBatchCount() const {
    int count = 0;
    for (const MeshBatch& batch : _batches) count += batch.instances.empty() ? 0 : 1;
    return count;
}

}  // namespace engine
