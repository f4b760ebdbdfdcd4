#pragma once
// The game's own asset folder, loaded once per test or benchmark program, quietly, and kept to
// the program's end: what is loaded from it is pointed at by the levels made and played.
#include "engine/core/Log.h"
#include "framework/level/assets/AssetDatabase.h"
#include "framework/level/assets/AssetLoader.h"

namespace test_support {

inline const _LMR::AssetDatabase& ShippedAssets() {
    static const auto* database = [] {
        const bool console = engine::Log::ConsoleEnabled();
        engine::Log::SetConsoleEnabled(false);
        auto* db = new _LMR::AssetDatabase();
        _LMR::AssetLoader::LoadFolder(SP_ASSETS_DIR, *db);
        engine::Log::SetConsoleEnabled(console);
        return db;
    }();
    return *database;
}

}  // namespace test_support
