#pragma once
// A kind of thing that can stand on the board: a character colour, a box, a pipe, a wall.
// Characters match when their types' `type` strings are equal, so two type assets with the same
// string count as one kind. The board data itself compares types by asset identity.
#include <string>

#include "framework/data/DataAsset.h"

namespace engine {
struct Prefab;
}

namespace _LMR {

// How the level part data treats a type's template when it lists spawns. The authored value must
// agree with the template's component (a box template holds a BoxObstacle, a pipe template a
// PipeObstacle); the app checks this when it binds the prefabs.
enum class TemplateKind : int { Plain = 0, Box = 1, Pipe = 2 };

class EntityType : public DataAsset {
public:
    using DataAsset::DataAsset;

    const std::string& Type() const { return type; }
    // Name of the entity's prefab in the app's prefab registry; empty when the type has no template.
    const std::string& PrefabName() const { return prefabName; }
    // The prefab itself once the app has bound it (AssetDatabase::BindPrefabs), else nullptr.
    const engine::Prefab* Prefab() const { return prefab; }
    bool HasTemplate() const { return !prefabName.empty(); }
    bool IsBox() const { return HasTemplate() && templateKind == TemplateKind::Box; }
    bool IsPipe() const { return HasTemplate() && templateKind == TemplateKind::Pipe; }

    std::string type;
    std::string prefabName;
    TemplateKind templateKind = TemplateKind::Plain;
    const engine::Prefab* prefab = nullptr;
};

}  // namespace _LMR
