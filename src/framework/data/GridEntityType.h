#pragma once
// An entity type of the grid game, with the short code the level text grids use for it.
#include <string>

#include "engine/core/Math.h"
#include "framework/data/EntityType.h"

namespace _LMR {

class GridEntityType : public EntityType {
public:
    using EntityType::EntityType;

    const std::string& Code() const { return code; }
    engine::Color GetColor() const { return color; }

    // The text grids of level parts name this type by its code; no rule of the game reads it.
    std::string code;
    // An authored colour for tools and previews; no rule of the game reads it.
    engine::Color color = engine::Color::White();
};

}  // namespace _LMR
