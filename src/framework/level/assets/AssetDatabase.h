#pragma once
// Owns every data asset loaded at start-up and hands them out read-only by asset name (the file's
// stem). Pointers stay valid for the database's lifetime; one file is one object, so assets can be
// compared by address. Fill it with AssetLoader.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/GameSettings.h"
#include "framework/data/GridEntityType.h"
#include "framework/data/GridLevelData.h"
#include "framework/data/GridLevelPartData.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/data/LevelDataRandomizer.h"
#include "framework/data/NotificationSettings.h"
#include "framework/data/ProceduralLevelFlow.h"
#include "framework/level/assets/BoardCheck.h"

namespace _LMR {

// Assets of one kind by name, each with the file it came from.
template <typename T>
class AssetTable {
public:
    const T* Find(std::string_view name) const {
        auto it = _entries.find(name);
        return it == _entries.end() ? nullptr : it->second.asset.get();
    }
    T* FindMutable(std::string_view name) {
        auto it = _entries.find(name);
        return it == _entries.end() ? nullptr : it->second.asset.get();
    }
    bool Contains(std::string_view name) const { return _entries.find(name) != _entries.end(); }
    // Takes ownership; the name must not be present yet.
    T& Add(std::unique_ptr<T> asset, std::string file) {
        T& added = *asset;
        std::string name = added.Name();
        _entries.emplace(std::move(name), Entry{std::move(asset), std::move(file)});
        return added;
    }
    // In name order.
    std::vector<const T*> All() const {
        std::vector<const T*> all;
        all.reserve(_entries.size());
        for (const auto& [name, entry] : _entries) all.push_back(entry.asset.get());
        return all;
    }
    const std::string* FileOf(std::string_view name) const {
        auto it = _entries.find(name);
        return it == _entries.end() ? nullptr : &it->second.file;
    }
    int Count() const { return static_cast<int>(_entries.size()); }

    template <typename Fn>
    void ForEachMutable(Fn&& fn) {
        for (auto& [name, entry] : _entries) fn(*entry.asset, entry.file);
    }

private:
    struct Entry {
        std::unique_ptr<T> asset;
        std::string file;
    };
    std::map<std::string, Entry, std::less<>> _entries;
};

class AssetDatabase {
public:
    static constexpr std::string_view kDefaultGameSettings = "GameSettings";
    static constexpr std::string_view kDefaultNotificationSettings = "NotificationSettings";

    AssetDatabase() = default;
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    const GridEntityType* FindEntityType(std::string_view name) const { return entityTypes.Find(name); }
    // The grid entity type whose code is `code`; codes are unique among the loaded types.
    const GridEntityType* FindEntityTypeByCode(std::string_view code) const;
    // Level parts kept in files of their own (parts/); parts written inside a level are reached
    // through the level.
    const GridLevelPartData* FindLevelPart(std::string_view name) const { return levelParts.Find(name); }
    const GridLevelData* FindLevel(std::string_view name) const { return levels.Find(name); }
    const LevelDataContainer* FindContainer(std::string_view name) const { return containers.Find(name); }
    const LevelDataRandomizer* FindRandomizer(std::string_view name) const { return randomizers.Find(name); }
    const ProceduralLevelFlow* FindProceduralLevelFlow(std::string_view name) const {
        return proceduralFlows.Find(name);
    }
    const GameSettings* FindGameSettings(std::string_view name = kDefaultGameSettings) const {
        return gameSettings.Find(name);
    }
    const NotificationSettings* FindNotificationSettings(std::string_view name = kDefaultNotificationSettings) const {
        return notificationSettings.Find(name);
    }

    std::vector<const GridEntityType*> EntityTypes() const { return entityTypes.All(); }
    std::vector<const GridLevelData*> Levels() const { return levels.All(); }

    // Resolves every entity type's prefab name with the app's prefab registry and stores the
    // result in the type. A name the registry does not know is logged as an error naming the
    // type's file; that type keeps no template pointer (its entities are not spawned). Types
    // without a prefab name are left alone. Returns the number of names that did not resolve.
    using PrefabResolver = std::function<const engine::Prefab*(std::string_view prefabName)>;
    int BindPrefabs(const PrefabResolver& resolve);
    // The levels with a part whose tutorial prefab the registry does not know, each reported as an
    // error naming the file and field (a part file of its own is reported once).
    std::vector<const LevelData*> CheckTutorialPrefabs(const PrefabResolver& resolve);

    // Tells walls from characters for the loader's check that every part can be won; set it before
    // loading. Empty: DefaultEntityRole (every plain type with a prefab counts as a character).
    EntityRoleOf entityRoleOf;

    // Owned tables, filled by AssetLoader. Everything outside the loader reads through the Find
    // functions above, which hand out const assets.
    AssetTable<GridEntityType> entityTypes;
    std::map<std::string, const GridEntityType*, std::less<>> entityTypesByCode;
    AssetTable<LevelDataRandomizer> randomizers;
    AssetTable<GameSettings> gameSettings;
    AssetTable<NotificationSettings> notificationSettings;
    AssetTable<GridLevelPartData> levelParts;
    AssetTable<GridLevelData> levels;
    AssetTable<LevelDataContainer> containers;
    AssetTable<ProceduralLevelFlow> proceduralFlows;
    // Parts written inside level files belong to their level but live here.
    std::vector<std::unique_ptr<GridLevelPartData>> inlineLevelParts;
};

}  // namespace _LMR
