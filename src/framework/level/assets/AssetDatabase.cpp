#include "framework/level/assets/AssetDatabase.h"

#include <algorithm>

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

std::vector<const LevelData*> AssetDatabase::CheckTutorialPrefabs(const PrefabResolver& resolve) {
    std::vector<const LevelData*> broken;
    std::vector<const LevelPartData*> reportedParts;
    levels.ForEachMutable([&](GridLevelData& level, const std::string& file) {
        const auto parts = level.LevelParts();
        bool ok = true;
        for (size_t i = 0; i < parts.size(); ++i) {
            const LevelPartData* part = parts[i];
            if (part == nullptr || part->TutorialPrefab().empty()) continue;
            if (resolve && resolve(part->TutorialPrefab()) != nullptr) continue;
            ok = false;
            const bool ownFile = levelParts.Find(part->Name()) == part;
            if (ownFile && std::find(reportedParts.begin(), reportedParts.end(), part) != reportedParts.end()) continue;
            if (ownFile) reportedParts.push_back(part);
            const std::string* partFile = ownFile ? levelParts.FileOf(part->Name()) : nullptr;
            engine::Log::Error(fmt::format("{}: {}tutorialPrefab: no prefab named '{}'", partFile ? *partFile : file,
                                           partFile ? "" : fmt::format("parts[{}].", i), part->TutorialPrefab()));
        }
        if (!ok) broken.push_back(&level);
    });
    return broken;
}

}  // namespace _LMR
