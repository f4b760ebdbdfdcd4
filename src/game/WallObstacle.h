#pragma once
// A wall: a static obstacle that fills its cell and blocks paths. Its look is four quarter pieces
// chosen from the walls around it (WallSettings), rebuilt whenever a level part is spawned.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "framework/grid/CornerType.h"
#include "framework/grid/Direction8.h"
#include "game/StackGridEntity.h"
#include "game/WallSettings.h"

class WallObstacle : public StackGridEntity {
public:
    static constexpr StackEntityKind kKind = StackEntityKind::Wall;
    WallObstacle() : StackGridEntity(kKind) {}

    // Set in the editor: the shapes and templates, and the object whose transform parents the
    // pieces (the wall's own object when left empty).
    const WallSettings* wallSettings = nullptr;
    engine::Ref<engine::GameObject> subWallParent;

    // Rebuilds the pieces for the wall standing at (xPos, yPos), whose wall neighbours are
    // neighboursData: the old pieces go back to the pool first, then each quarter in the order
    // TopLeft, TopRight, BottomLeft, BottomRight gets the piece its mask calls for. A quarter
    // whose mask or kind has no entry in the settings stays bare.
    void SpawnSubWalls(int xPos, int yPos, _LMR::Direction8 neighboursData);

    // A wall going back to the pool gives its pieces back too, so a reused wall starts bare.
    void OnDespawn() override;

    // The pieces shown now, in the order they were made.
    const std::vector<engine::Ref<engine::GameObject>>& SubWalls() const { return _subWallGameObjects; }

    // The three neighbours a quarter looks at: the one above or below it, the one beside it and
    // the one at its corner. A value other than the four quarters throws std::out_of_range
    // naming "cornerType".
    static void NeighbourDirectionsToCheck(_LMR::CornerType cornerType, _LMR::Direction8& vertical,
                                           _LMR::Direction8& horizontal, _LMR::Direction8& diagonal);

private:
    // Every piece back to the pool at once, last first.
    void DespawnSubWalls();
    engine::Transform& PieceParent();

    std::vector<engine::Ref<engine::GameObject>> _subWallGameObjects;
};
