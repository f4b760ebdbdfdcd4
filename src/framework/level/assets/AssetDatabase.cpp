/*
 * Looks entity types up by code and checks prefab names in loaded assets against the caller's
 * resolver. BindPrefabs stores what it finds in the types; CheckTutorialPrefabs only verifies
 * names, and keeps the resolver so CheckTutorialPrefabsOf can judge levels read later.
 */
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
    // An empty resolver becomes one that finds nothing, because CheckTutorialPrefabsOf takes an
    // empty _tutorialPrefabs to mean that no check was set up and would pass every level.
    _tutorialPrefabs =
        resolve ? resolve : PrefabResolver([](std::string_view) -> const engine::Prefab* { return nullptr; });
    _reportedTutorialParts.clear();
    std::vector<const LevelData*> broken;
    levels.ForEachMutable([&](GridLevelData& level, const std::string& file) {
        if (!level.IsPending() && !CheckTutorialPrefabsOf(level, file)) broken.push_back(&level);
    });
    return broken;
}

bool AssetDatabase::CheckTutorialPrefabsOf(const LevelData& level, const std::string& file) {
    if (!_tutorialPrefabs) return true;
    const auto parts = level.LevelParts();
    bool ok = true;
    for (size_t i = 0; i < parts.size(); ++i) {
        const LevelPartData* part = parts[i];
        if (part == nullptr || part->TutorialPrefab().empty()) continue;
        if (_tutorialPrefabs(part->TutorialPrefab()) != nullptr) continue;
        ok = false;
        // A part with its own file sits in levelParts at this same address. An inline part does
        // not, so its error names the level's file and the index, such as parts[2].tutorialPrefab.
        const bool ownFile = levelParts.Find(part->Name()) == part;
        std::vector<const LevelPartData*>& reported = _reportedTutorialParts;
        // Only the repeated message is skipped: ok is already false, so each level using the part
        // still fails.
        if (ownFile && std::find(reported.begin(), reported.end(), part) != reported.end()) continue;
        if (ownFile) reported.push_back(part);
        const std::string* partFile = ownFile ? levelParts.FileOf(part->Name()) : nullptr;
        engine::Log::Error(fmt::format("{}: {}tutorialPrefab: no prefab named '{}'", partFile ? *partFile : file,
                                       partFile ? "" : fmt::format("parts[{}].", i), part->TutorialPrefab()));
    }
    return ok;
}

}  // namespace _LMR
