#pragma once
// Whether a level part can ever be won: it must hold at least one character, and every character
// (standing on the board, inside a box, or released by a pipe) must be able to reach the ring of
// free cells around the board. Walls and pipes never leave their cells; stacks and boxes do.
#include <functional>

#include "framework/data/GridLevelPartData.h"
#include "framework/level/assets/JsonReader.h"

namespace _LMR {

class GridEntityType;

// What a type is to the board check. The app tells walls from characters (both plain types).
enum class EntityRole { None, Character, Wall, Box, Pipe };
using EntityRoleOf = std::function<EntityRole(const GridEntityType&)>;

// The role the data alone gives: box and pipe by template kind, no prefab: none, any other type a
// character.
EntityRole DefaultEntityRole(const GridEntityType& type);

// Reports, as errors on the part, a board without characters and each cell whose characters can
// never leave. roleOf is asked with onBoard true for a type standing in a cell, false for one inside
// a box or pipe. Returns true when the part can end.
using PlacedRoleOf = std::function<EntityRole(const GridEntityType&, bool onBoard)>;
bool CheckBoardCanEnd(const JsonObject& part, const GridLevelPartData& data, const PlacedRoleOf& roleOf);

}  // namespace _LMR
