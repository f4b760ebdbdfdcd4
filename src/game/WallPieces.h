#pragma once
// The six quarter pieces walls are built from, as prefabs of plain boxes and cylinders.
//
// Every piece is modelled for the top-left quarter of a wall cell (rotation 0) and placed at the
// offset its kind gets from the wall settings, so the shapes line up with those offsets: d is the
// distance from the cell's centre to a quarter's centre, s a straight piece's offset across its
// run. Pieces stand on the ground, `height` tall, and leave an open margin of (2d - 2s) along the
// cell edges that face the open board, so neighbouring walls join and free sides read as edges:
//   Full           the whole quarter
//   Corner         an outer corner: open above and to the left, rounded
//   Vertical       a run going up and down, open to the left
//   Horizontal     a run going left and right, open above
//   Inner          the inside of a bend: the whole quarter but a notch at the far corner
//   SpecialCorner  a full quarter in a corner of the board, with a post on top
#include <string>

#include "engine/core/Math.h"
#include "engine/pool/ObjectPool.h"
#include "game/WallSettings.h"

struct WallPieceLook {
    engine::Color color{0.55f, 0.58f, 0.66f, 1.0f};
    float height = 0.7f;
    float defaultPositionOffset = 0.25f;     // d, as in the wall settings
    float straightPositionOffset = 0.1875f;  // s, as in the wall settings
};

class WallPieces {
public:
    // "WallPiece_Full", "WallPiece_Corner"...: the names the shipped wall settings use.
    static std::string PrefabName(SubWallType kind);

    // A prefab that builds the piece of that kind.
    static engine::Prefab MakePrefab(SubWallType kind, const WallPieceLook& look);
    // The look whose offsets match the settings.
    static WallPieceLook LookFor(const WallSettings& settings, engine::Color color);

    // Builds one piece at the origin: a root object named after the prefab, its shapes as children.
    static engine::GameObject* Build(engine::Scene& scene, SubWallType kind, const WallPieceLook& look);
};
