/*
 * Builds a wall's look from up to four pooled pieces, one for each quarter of its cell.
 * SpawnSubWalls turns a quarter's three neighbours into a mask, the mask into a piece kind, and
 * the kind into a prefab, position and rotation taken from the settings. Each spawned piece is
 * recorded in _subWallGameObjects, which DespawnSubWalls empties before a rebuild and when the
 * wall itself despawns.
 */
#include "game/WallObstacle.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/pool/ObjectPool.h"
#include "framework/grid/GridManager.h"
#include "framework/utils/OutOfRange.h"

using _LMR::CornerType;
using _LMR::Direction8;

namespace {
constexpr CornerType kQuarters[4] = {CornerType::TopLeft, CornerType::TopRight, CornerType::BottomLeft,
                                     CornerType::BottomRight};
}

void WallObstacle::NeighbourDirectionsToCheck(CornerType cornerType, Direction8& vertical, Direction8& horizontal,
                                              Direction8& diagonal) {
    switch (cornerType) {
        case CornerType::TopLeft:
            vertical = Direction8::Up, horizontal = Direction8::Left, diagonal = Direction8::UpLeft;
            return;
        case CornerType::TopRight:
            vertical = Direction8::Up, horizontal = Direction8::Right, diagonal = Direction8::UpRight;
            return;
        case CornerType::BottomLeft:
            vertical = Direction8::Down, horizontal = Direction8::Left, diagonal = Direction8::DownLeft;
            return;
        case CornerType::BottomRight:
            vertical = Direction8::Down, horizontal = Direction8::Right, diagonal = Direction8::DownRight;
            return;
        // None is no quarter, so it leaves the switch and reaches the throw like an unknown value.
        case CornerType::None:
            break;
    }
    _LMR::ThrowArgumentOutOfRange("cornerType", static_cast<long long>(cornerType));
}

engine::Transform& WallObstacle::PieceParent() {
    engine::GameObject* parent = subWallParent.Get();
    return parent ? parent->transform() : transform();
}

void WallObstacle::SpawnSubWalls(int xPos, int yPos, Direction8 neighboursData) {
    // Done before the settings check, so a wall without settings ends up bare instead of keeping
    // old pieces.
    DespawnSubWalls();
    if (wallSettings == nullptr) return;
    const WallSettings& settings = *wallSettings;
    const auto* grid = GetScene().Service<_LMR::GridManager>();
    // Stays None without a grid; no quarter equals None, so no corner piece is then chosen.
    CornerType boardCorner = CornerType::None;
    if (grid) grid->IsCornerPosition(xPos, yPos, boardCorner);
    engine::Transform& parent = PieceParent();
    engine::ObjectPool& pool = GetScene().Pool();

    for (CornerType quarter : kQuarters) {
        Direction8 vertical{}, horizontal{}, diagonal{};
        NeighbourDirectionsToCheck(quarter, vertical, horizontal, diagonal);
        // For TopLeft, walls above and to the left but not diagonally between them give Vertical
        // and Horizontal without Diagonal.
        int mask = 0;
        if (_LMR::HasFlag(neighboursData, vertical)) mask |= static_cast<int>(VerticalHorizontalDiagonal::Vertical);
        if (_LMR::HasFlag(neighboursData, horizontal)) mask |= static_cast<int>(VerticalHorizontalDiagonal::Horizontal);
        if (_LMR::HasFlag(neighboursData, diagonal)) mask |= static_cast<int>(VerticalHorizontalDiagonal::Diagonal);

        SubWallType kind{};
        if (!settings.TryGetType(static_cast<VerticalHorizontalDiagonal>(mask), kind)) continue;
        // The filled quarter in the board's own corner gets the corner piece.
        if (kind == SubWallType::Full && boardCorner == quarter) kind = SubWallType::SpecialCorner;
        const engine::Prefab* prefab = nullptr;
        if (!settings.TryGetPrefab(kind, prefab)) continue;

        const float scale = settings.WallScale();
        // The parent carries the scale, which is the wall's own transform when subWallParent is
        // empty. The position below starts from the wall's position, so the kind's offset is
        // scaled by hand: an offset of 0.5 at scale 0.8 moves the piece 0.4. PositionOffset is
        // added unscaled.
        parent.SetLocalScale(engine::Vec3(scale));
        const engine::Vec3 position = transform().Position() + scale * settings.ConvertToPositionOffset(kind, quarter) +
                                      settings.PositionOffset();
        const engine::Quat rotation = engine::EulerToQuat(WallSettings::ConvertToRotation(kind, quarter));
        engine::GameObject* piece = pool.Spawn(*prefab, position, rotation, &parent);
        if (piece == nullptr) continue;  // the pool has said why
        // Keeps the piece at the size its parent gives, whatever local scale it came with.
        piece->transform().SetLocalScale(engine::Vec3(1.0f));
        _subWallGameObjects.emplace_back(piece);
    }
}

void WallObstacle::OnDespawn() {
    StackGridEntity::OnDespawn();
    DespawnSubWalls();
}

void WallObstacle::DespawnSubWalls() {
    engine::ObjectPool& pool = GetScene().Pool();
    for (auto it = _subWallGameObjects.rbegin(); it != _subWallGameObjects.rend(); ++it)
        if (engine::GameObject* piece = it->Get()) pool.Despawn(piece);
    // Emptied so that a later call cannot return the same pieces twice.
    _subWallGameObjects.clear();
}
