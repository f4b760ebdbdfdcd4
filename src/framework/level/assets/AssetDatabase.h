#pragma once
// Owns every data asset loaded at start-up and hands them out read-only by kind and asset name
// (the file's stem): Get<GridLevelData>("Level3"), Get<GameSettings>("GameSettings"). Pointers
// stay valid for the database's lifetime; one file is one object, so assets can be compared by
// address. AssetLoader fills the framework's kinds; the layers above add their own kinds (the
// scene's values, the prefabs' values, wall and reward settings, page layouts) with Add, and read
// them with the same Get.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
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
        std::string name = asset->Name();
        return Add(std::move(name), std::move(asset), std::move(file));
    }
    T& Add(std::string name, std::unique_ptr<T> asset, std::string file) {
        T& added = *asset;
        // Folders are read in name order: each name then goes straight in at the end.
        _entries.emplace_hint(_entries.end(), std::move(name), Entry{std::move(asset), std::move(file)});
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

    // The asset of kind T named `name`, or null. Level parts are those kept in files of their own
    // (parts/); parts written inside a level are reached through the level. A level only listed at
    // start is read here (LevelData::Read): null when its file has errors.
    template <typename T>
    const T* Get(std::string_view name) const {
        const AssetTable<T>* table = TableOf<T>();
        const T* asset = table ? table->Find(name) : nullptr;
        if constexpr (std::is_base_of_v<LevelData, T>)
            if (asset != nullptr && !asset->Read()) return nullptr;
        return asset;
    }
    // For the assembly that completes an asset once (binding its templates); null when absent.
    template <typename T>
    T* GetMutable(std::string_view name) {
        const AssetTable<T>* table = TableOf<T>();
        return table ? const_cast<AssetTable<T>*>(table)->FindMutable(name) : nullptr;
    }
    // Adds an asset of a kind the loader does not read; the name must not be taken in its kind.
    template <typename T>
    T& Add(std::string name, std::unique_ptr<T> asset, std::string file) {
        return MutableTableOf<T>().Add(std::move(name), std::move(asset), std::move(file));
    }
    // Every asset of kind T, in name order.
    template <typename T>
    std::vector<const T*> All() const {
        const AssetTable<T>* table = TableOf<T>();
        return table ? table->All() : std::vector<const T*>{};
    }

    // Named fronts of Get.
    const GridEntityType* FindEntityType(std::string_view name) const { return Get<GridEntityType>(name); }
    // The grid entity type whose code is `code`; codes are unique among the loaded types.
    const GridEntityType* FindEntityTypeByCode(std::string_view code) const;
    const GridLevelPartData* FindLevelPart(std::string_view name) const { return Get<GridLevelPartData>(name); }
    const GridLevelData* FindLevel(std::string_view name) const { return Get<GridLevelData>(name); }
    const LevelDataContainer* FindContainer(std::string_view name) const { return Get<LevelDataContainer>(name); }
    const LevelDataRandomizer* FindRandomizer(std::string_view name) const { return Get<LevelDataRandomizer>(name); }
    const ProceduralLevelFlow* FindProceduralLevelFlow(std::string_view name) const {
        return Get<ProceduralLevelFlow>(name);
    }
    const GameSettings* FindGameSettings(std::string_view name = kDefaultGameSettings) const {
        return Get<GameSettings>(name);
    }
    const NotificationSettings* FindNotificationSettings(std::string_view name = kDefaultNotificationSettings) const {
        return Get<NotificationSettings>(name);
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
    // error naming the file and field (a part file of its own is reported once). Levels only listed
    // so far are checked when they are read, with the same resolver: such a level does not read.
    std::vector<const LevelData*> CheckTutorialPrefabs(const PrefabResolver& resolve);
    // The check above for one level read after it: true when every tutorial prefab it names is known
    // (or CheckTutorialPrefabs was not called yet).
    bool CheckTutorialPrefabsOf(const LevelData& level, const std::string& file);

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
    // Reads the levels that were only listed at start (AssetLoader::ListLevelsOnly), when asked.
    std::unique_ptr<PendingLevelReader> pendingLevels;

private:
    // The table of each kind: the framework's own above, any other made by its first Add.
    template <typename T>
    const AssetTable<T>* TableOf() const {
        if constexpr (std::is_same_v<T, GridEntityType>) return &entityTypes;
        else if constexpr (std::is_same_v<T, LevelDataRandomizer>) return &randomizers;
        else if constexpr (std::is_same_v<T, GameSettings>) return &gameSettings;
        else if constexpr (std::is_same_v<T, NotificationSettings>) return &notificationSettings;
        else if constexpr (std::is_same_v<T, GridLevelPartData>) return &levelParts;
        else if constexpr (std::is_same_v<T, GridLevelData>) return &levels;
        else if constexpr (std::is_same_v<T, LevelDataContainer>) return &containers;
        else if constexpr (std::is_same_v<T, ProceduralLevelFlow>) return &proceduralFlows;
        else {
            auto it = _otherKinds.find(std::type_index(typeid(T)));
            return it == _otherKinds.end() ? nullptr : &static_cast<const OtherKind<T>&>(*it->second).table;
        }
    }
    template <typename T>
    AssetTable<T>& MutableTableOf() {
        if (const AssetTable<T>* table = TableOf<T>()) return const_cast<AssetTable<T>&>(*table);
        auto kind = std::make_unique<OtherKind<T>>();
        AssetTable<T>& table = kind->table;
        _otherKinds.emplace(std::type_index(typeid(T)), std::move(kind));
        return table;
    }

    struct AnyKind {
        virtual ~AnyKind() = default;
    };
    template <typename T>
    struct OtherKind final : AnyKind {
        AssetTable<T> table;
    };
    std::map<std::type_index, std::unique_ptr<AnyKind>> _otherKinds;
    PrefabResolver _tutorialPrefabs;
    std::vector<const LevelPartData*> _reportedTutorialParts;
};

}  // namespace _LMR
