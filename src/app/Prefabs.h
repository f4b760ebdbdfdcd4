#pragma once
// Every object template of the game scene, built in code from the values of assets/prefabs.json:
//
//   "Cell"               a StackGridCell with a flat tile
//   one per character    the entity types' prefab names ("Character_Red"...): StackCharacter with its
//                        tap collider on the Characters layer, and a "Visual" child holding the
//                        CharacterVisual, the animation controller and the CharacterAnimation, which
//                        poses that child itself, and the one renderer of the figure: the ready look
//                        in the type's colour and emblem, or the inactive look (washed out, squat,
//                        eyes shut) for blocked stacks
//   "Box", "Pipe", "Wall"  the obstacles (names as prefabs.json and the entity types give them)
//   wall pieces          one per kind the wall settings name ("WallPiece_Full"...)
//   "Box_Explosion", "Pipe_Spawn", "Walk", "Poof"   pooled particle effects
//   "TutorialHand"       a hand in the world tapping the front of the first level's board
//
// The library owns the prefabs; their addresses stay valid while it lives (the object pool keys its
// free lists by them). The game settings and wall settings given to Build must outlive it too.
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/PrefabConfig.h"
#include "engine/physics/LayerMask.h"
#include "engine/pool/ObjectPool.h"
#include "framework/feedback/FxManager.h"

namespace _LMR {
class GameSettings;
class GridEntityType;
}  // namespace _LMR
class WallSettings;

namespace app {

// The collision layer of the characters' tap colliders: the player input casts its ray on it alone.
// The top of a cell's tile, just above the board's surface: what stands on the board casts its
// shadow there.
inline constexpr float kTileTop = 0.005f;
inline constexpr int kCharactersLayer = 8;
inline constexpr uint32_t kCharactersLayerMask = engine::LayerMask::GetMask(kCharactersLayer);

// A character type's settled look.
struct CharacterLook {
    engine::Color color;
    engine::Color inactiveColor;
    engine::Emblem emblem = engine::Emblem::None;
};

class PrefabLibrary {
public:
    static constexpr const char* kCell = "Cell";
    static constexpr const char* kTutorialHand = "TutorialHand";
    static constexpr const char* kVisual = "Visual";

    using Resolver = std::function<const engine::Prefab*(std::string_view prefabName)>;

    PrefabLibrary() = default;
    PrefabLibrary(const PrefabLibrary&) = delete;
    PrefabLibrary& operator=(const PrefabLibrary&) = delete;

    // Builds every prefab from config for the given entity types. Call it once, before anything is
    // spawned: building again replaces the prefabs, and copies of the old ones lose their template.
    // gameSettings: where the entities take their path smoothing from. wallSettings: the walls'
    // settings, whose typeToPrefab names the wall pieces; without it the six pieces get their
    // default names. Problems (a type missing from prefabs.json, two types alike, two prefabs of
    // one name) are logged; nothing is thrown.
    void Build(const PrefabConfig& config, std::span<const _LMR::GridEntityType* const> entityTypes,
               const _LMR::GameSettings* gameSettings, const WallSettings* wallSettings);

    // The prefab of that name, or null.
    const engine::Prefab* Find(std::string_view name) const;
    // Find as a function, for the grid level controller's prefabResolver and the asset database's
    // BindPrefabs. It refers to this library.
    Resolver GetResolver() const;

    const engine::Prefab* Cell() const { return Find(kCell); }
    // Puts the named effects into an effect manager's table (FxManager::StringToFxPrefab()).
    void FillFxTable(_LMR::FxManager::FxTable& table) const;
    // Binds the wall settings' piece names to the pieces built here; returns the names not found.
    int BindWallPieces(WallSettings& wallSettings) const;

    // The settled look of a character type (by its `type` string), or null.
    const CharacterLook* LookOf(std::string_view type) const;
    // Every prefab name, sorted.
    std::vector<std::string> Names() const;
    int Count() const { return static_cast<int>(_prefabs.size()); }

private:
    void Add(std::string name, std::function<engine::GameObject*(engine::Scene&)> build, std::string_view what);
    void SettleCharacterLooks(const PrefabConfig& config, std::span<const _LMR::GridEntityType* const> entityTypes);

    std::map<std::string, std::unique_ptr<engine::Prefab>, std::less<>> _prefabs;
    std::map<std::string, CharacterLook, std::less<>> _looks;
    std::vector<std::pair<std::string, engine::Vec3>> _effects;  // name and offset, in the file's order
};

}  // namespace app
