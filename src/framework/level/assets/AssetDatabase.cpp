#include "framework/level/assets/AssetDatabase.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace _LMR {

const GridEntityType* AssetDatabase::FindEntityTypeByCode(std::string_view code) const {
    auto it = entityTypesByCode.find(code);
    return it == entityTypesByCode.end() ? nullptr : it->second;
}

int AssetDatabase::BindPrefabs(const PrefabResolver& resolve) {
    int unresolved = 0;
    entityTypes.ForEachMutable([&](GridEntityType& type, const std::string& file) {
        if (type.prefabName.empty()) return;
        type.prefab = resolve ? resolve(type.prefabName) : nullptr;
        if (type.prefab == nullptr) {
            ++unresolved;
            engine::Log::Error(fmt::format("{}: prefab: no prefab named '{}'", file, type.prefabName));
        }
    });
    return unresolved;
}

}  // namespace _LMR
