#pragma once
// One level part of the grid game: a width x height board, the palette of entity types that may
// spawn on it, and its layers (layer 0 first). The layer lists are in reading order, top text row
// first, while the game's grid counts rows up from the front edge.
#include <optional>
#include <vector>

#include "framework/data/GridEntitySpawnData.h"
#include "framework/data/GridEntityType.h"
#include "framework/data/GridLevelPartLayer.h"
#include "framework/data/LevelPartData.h"

namespace _LMR {

class GridLevelPartData : public LevelPartData {
public:
    using LevelPartData::LevelPartData;

    const GridLevelPartData* AsGrid() const override { return this; }

    int Width() const { return width; }
    int Height() const { return height; }
    const std::vector<const GridEntityType*>& GridEntityTypeArray() const { return gridEntityTypeArray; }
    const std::vector<GridLevelPartLayer>& LevelLayers() const { return levelLayers; }

    // One record per entity to create at the part's start, in spawn order: cells by grid row from
    // the front, then by column; within a cell by layer; within a layer by palette order (a type
    // listed twice in the palette spawns twice). Every call builds new records and new lists.
    // Only palette entries spawn, matched by asset identity. Box contents come from layer 0's first
    // group at the cell; a pipe releases every group of every layer there, and faces layer 0's
    // direction. With an empty palette it logs "No GridEntityType set as parameter!" and lists
    // nothing.
    virtual std::vector<GridEntitySpawnData> InitialEntitySpawnData() const;

    // The cell the tutorial hand points at (x from the left, y from the front row), if any.
    const std::optional<engine::Int2>& TutorialTap() const { return tutorialTap; }

    int width = 5;
    int height = 5;
    std::optional<engine::Int2> tutorialTap;
    std::vector<const GridEntityType*> gridEntityTypeArray;
    // Authoring values of the level generator; no rule of the game reads them.
    int stackBigPercentage = 0;
    int stackMediumPercentage = 0;
    int stackSmallPercentage = 0;
    std::vector<GridLevelPartLayer> levelLayers;
};

}  // namespace _LMR
