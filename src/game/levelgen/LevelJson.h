#pragma once
// A generated level in the level file format of assets/levels/ (assets/README.md): text grids top
// row first, one layer per stack height, box and pipe contents on layer 0.
#include <string>

#include <nlohmann/json.hpp>

#include "game/levelgen/LevelGenerator.h"

namespace level_gen {

nlohmann::ordered_json LevelJson(const GeneratedLevel& level);
// The part alone, as a level file's "parts" entry.
nlohmann::ordered_json PartJson(const GeneratedPart& part);
// The file's text, with a first comment line.
std::string LevelFileText(const GeneratedLevel& level, const std::string& comment);

}  // namespace level_gen
