#pragma once
// What every fuzz target shares: a quiet log, the shipped files a target puts its input next to,
// and the asset loader with the game's own idea of walls. Each target is a libFuzzer entry point
// (LLVMFuzzerTestOneInput) built by the fuzz preset; scripts/fuzz runs them all.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "framework/level/assets/AssetDatabase.h"
#include "framework/level/assets/AssetLoader.h"
#include "framework/level/assets/AssetSource.h"

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Once per process: no console output (a fuzz run logs millions of errors).
inline void Quiet() {
    static const bool once = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)once;
}

// The shipped files of one asset folder, by their path under assets/ ("entity_types/Red.json").
inline const std::map<std::string, std::string>& Shipped(const std::string& folder) {
    static std::map<std::string, std::map<std::string, std::string>> cache;
    auto [it, added] = cache.try_emplace(folder);
    if (added) {
        std::error_code ec;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(SP_ASSETS_DIR) / folder, ec)) {
            std::ifstream in(entry.path(), std::ios::binary);
            it->second[folder + "/" + entry.path().filename().string()] = {std::istreambuf_iterator<char>(in),
                                                                           std::istreambuf_iterator<char>()};
        }
    }
    return it->second;
}

inline void AddShipped(_LMR::MemoryAssetSource& source, const std::string& folder) {
    for (const auto& [path, text] : Shipped(folder)) source.Add(path, text);
}

// Loads the source as the game does, walls told from characters by the shipped wall prefab.
inline _LMR::AssetLoadReport Load(const _LMR::AssetSource& source, _LMR::AssetDatabase& db) {
    db.entityRoleOf = [](const _LMR::GridEntityType& type) {
        const _LMR::EntityRole role = _LMR::DefaultEntityRole(type);
        return role == _LMR::EntityRole::Character && type.PrefabName() == "Wall" ? _LMR::EntityRole::Wall : role;
    };
    return _LMR::AssetLoader::LoadAll(source, db);
}

// Walks everything a loaded level would hand to the game: its parts and their spawn records.
inline size_t Walk(const _LMR::AssetDatabase& db) {
    size_t records = 0;
    for (const _LMR::GridLevelData* level : db.Levels()) {
        level->Initialize();
        for (const _LMR::LevelPartData* part : level->LevelParts())
            if (const auto* grid = dynamic_cast<const _LMR::GridLevelPartData*>(part))
                records += grid->InitialEntitySpawnData().size();
    }
    return records;
}

}  // namespace fuzz
