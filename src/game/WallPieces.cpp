#include "game/WallPieces.h"

#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"

using engine::GameObject;
using engine::MeshKind;
using engine::Vec3;

namespace {

// A shape over the ground rectangle [minX, maxX] x [minZ, maxZ] of the piece's own space.
void AddShape(GameObject& piece, MeshKind mesh, float minX, float maxX, float minZ, float maxZ, float bottom,
              float height, engine::Color color) {
    GameObject* shape = piece.GetScene().CreateObject(engine::ToString(mesh), &piece.transform());
    shape->transform().SetLocalPosition({(minX + maxX) * 0.5f, bottom + height * 0.5f, (minZ + maxZ) * 0.5f});
    shape->transform().SetLocalScale({maxX - minX, height, maxZ - minZ});
    shape->AddComponent<engine::MeshRenderer>(mesh, color);
}

}  // namespace

std::string WallPieces::PrefabName(SubWallType kind) { return std::string("WallPiece_") + ToString(kind); }

WallPieceLook WallPieces::LookFor(const WallSettings& settings, engine::Color color) {
    WallPieceLook look;
    look.color = color;
    look.defaultPositionOffset = settings.defaultPositionOffset;
    look.straightPositionOffset = settings.straightPositionOffset;
    return look;
}

engine::Prefab WallPieces::MakePrefab(SubWallType kind, const WallPieceLook& look) {
    // Throws for a kind outside the six, before any scene is touched.
    std::string name = PrefabName(kind);
    return engine::Prefab{name, [kind, look](engine::Scene& scene) { return Build(scene, kind, look); }};
}

GameObject* WallPieces::Build(engine::Scene& scene, SubWallType kind, const WallPieceLook& look) {
    GameObject* piece = scene.CreateObject(PrefabName(kind));
    const float d = look.defaultPositionOffset;
    const float s = look.straightPositionOffset;
    const float h = look.height;
    const engine::Color c = look.color;
    // The top-left quarter in the piece's space: the cell's middle lines at x = d and z = -d, the
    // open edges at x = -d and z = d; wall outlines stay 2s from the middle lines.
    const float outerX = d - 2.0f * s;
    const float outerZ = 2.0f * s - d;
    switch (kind) {
        case SubWallType::Full:
            AddShape(*piece, MeshKind::Box, -d, d, -d, d, 0.0f, h, c);
            break;
        case SubWallType::SpecialCorner:
            AddShape(*piece, MeshKind::Box, -d, d, -d, d, 0.0f, h, c);
            AddShape(*piece, MeshKind::Cylinder, -d * 0.6f, d * 0.6f, -d * 0.6f, d * 0.6f, h, h * 0.35f, c);
            break;
        case SubWallType::Corner: {
            // A square of 2s with its outer corner rounded (radius s).
            const float midX = d - s;
            const float midZ = s - d;
            AddShape(*piece, MeshKind::Cylinder, outerX, d, -d, outerZ, 0.0f, h, c);
            AddShape(*piece, MeshKind::Box, midX, d, -d, outerZ, 0.0f, h, c);
            AddShape(*piece, MeshKind::Box, outerX, d, -d, midZ, 0.0f, h, c);
            break;
        }
        case SubWallType::Horizontal:
            // Placed s (not d) above the middle line: it spans 2s across its run.
            AddShape(*piece, MeshKind::Box, -d, d, -s, s, 0.0f, h, c);
            break;
        case SubWallType::Vertical:
            AddShape(*piece, MeshKind::Box, -s, s, -d, d, 0.0f, h, c);
            break;
        case SubWallType::Inner:
            // The whole quarter but the notch where the open corner neighbour is.
            AddShape(*piece, MeshKind::Box, outerX, d, -d, d, 0.0f, h, c);
            AddShape(*piece, MeshKind::Box, -d, outerX, -d, outerZ, 0.0f, h, c);
            break;
    }
    return piece;
}
