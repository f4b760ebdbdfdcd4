#pragma once
// Turns a level part as the designer writes it (per layer a text grid of type codes, top row first,
// plus the contents of boxes and pipes per cell) into the stored lists of a GridLevelPartData.
#include <memory>
#include <string>

#include "framework/data/GridLevelPartData.h"
#include "framework/level/assets/AssetLimits.h"
#include "framework/level/assets/JsonReader.h"

namespace _LMR {

class AssetDatabase;

// The largest board side the loader accepts (AssetLimits has the others).
inline constexpr int kMaxBoardSide = AssetLimits::kBoardSide;
// The code that marks an empty cell in a text grid.
inline constexpr std::string_view kEmptyCellCode = ".";

// Returns nullptr when the part has errors (each one already reported). Type codes are resolved
// against the entity types already in the database.
std::unique_ptr<GridLevelPartData> ParseGridLevelPart(JsonObject& part, std::string name,
                                                      const AssetDatabase& database);

// Every entity a part spawns: what stands in its cells and what its boxes and pipes hold.
size_t CountSpawns(const GridLevelPartData& part);

}  // namespace _LMR
