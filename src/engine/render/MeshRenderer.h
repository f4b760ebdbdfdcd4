#pragma once
// Draws its object's transform with a procedural mesh and a material. Drawn only while visible,
// enabled and on an active object.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Emblem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshKind.h"

namespace engine {

// The outline of an object's shadow: a soft disc under a figure, a soft-edged rectangle under a
// box-like thing (a platform, a dock).
enum class ShadowShape : uint8_t { Round, Box };

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MeshKind mesh, Color color = Color::White()) : _mesh(mesh) { _material.color = color; }

    MeshKind Mesh() const { return _mesh; }
    void SetMesh(MeshKind mesh) { _mesh = mesh; }

    // The renderer's own material instance: changing it changes no other renderer.
    const Material& GetMaterial() const { return _material; }
    void SetMaterial(const Material& material) { _material = material; }
    Color GetColor() const { return _material.color; }
    void SetColor(Color color) { _material.color = color; }

    Emblem GetEmblem() const { return _emblem; }
    void SetEmblem(Emblem emblem) { _emblem = emblem; }
    // Eyes on a character figure's head: open, closed, or none.
    FigureFace GetFace() const { return _face; }
    void SetFace(FigureFace face) { _face = face; }

    // A soft shadow on the ground under the object.
    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool cast) { _castShadows = cast; }
    ShadowShape GetShadowShape() const { return _shadowShape; }
    void SetShadowShape(ShadowShape shape) { _shadowShape = shape; }
    // The height of the surface its shadow falls on; unset: the scene's shadow ground.
    std::optional<float> ShadowGround() const { return _shadowGround; }
    void SetShadowGround(float height) { _shadowGround = height; }

    // The mesh's own scale inside its object, apart from the object's transform (and whatever
    // animates that): an object that shows one of several looks of different sizes keeps one
    // transform and one renderer. 1 by default.
    Vec3 MeshScale() const { return _meshScale; }
    void SetMeshScale(Vec3 scale) { _meshScale = scale; }
    // Where the mesh is drawn: the object's local-to-world matrix, the mesh scale inside it.
    Mat4 MeshToWorldMatrix() const;
    // A point given in the mesh's own space, in the world.
    Vec3 MeshToWorldPoint(Vec3 meshPoint) const;

    bool Visible() const { return _visible; }
    void SetVisible(bool visible) { _visible = visible; }

    // Whether a renderer draws it this frame.
    bool ShouldDraw() const { return _visible && IsActiveAndEnabled(); }

private:
    // Largest first, the one-byte fields last, so that the mesh scale costs no more room.
    Material _material;
    Vec3 _meshScale{1.0f};
    std::optional<float> _shadowGround;
    MeshKind _mesh = MeshKind::Box;
    Emblem _emblem = Emblem::None;
    FigureFace _face = FigureFace::None;
    bool _castShadows = false;
    ShadowShape _shadowShape = ShadowShape::Round;
    bool _visible = true;
};

}  // namespace engine
