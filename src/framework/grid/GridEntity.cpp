/*
 * Searches paths for an entity and keeps the latest result in _path, which callers receive by
 * reference. The version without arguments finds the exit and the pathfinder through scene
 * services, then hands over to the full version. That one searches, and on request filters and
 * smooths the result.
 */
#include "framework/grid/GridEntity.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/data/EntitySpawnData.h"
#include "framework/data/GameSettings.h"
#include "framework/grid/GridCell.h"
#include "framework/pathfinding/Pathfinding.h"
#include "framework/utils/PathUtilities.h"

namespace _LMR {

std::optional<engine::Vec3> GridEntity::ExitPoint() const {
    const ExitPointSource* source = GetScene().Service<ExitPointSource>();
    // None covers both a scene without a source and a source that has no exit at present.
    return source ? source->ExitPoint() : std::nullopt;
}

void GridEntity::Initialize(const EntitySpawnData& entitySpawnData) { SetType(entitySpawnData.type); }

const std::optional<GridEntity::Path>& GridEntity::SearchPath(Pathfinding* pathfinding, engine::Vec3 startPos,
                                                              engine::Vec3 endPos, bool addSmooth) {
    if (pathfinding == nullptr) {
        engine::Log::Error(
            fmt::format("Entity '{}' cannot search a path without a pathfinding grid", gameObject().Name()));
        _path.reset();
        return _path;
    }
    // The search fills the stored list, so a repeated search reuses its memory.
    if (!_path) _path.emplace();
    if (!pathfinding->FindPath(startPos, endPos, *_path, false)) {
        // Dropping the list keeps a failed search from looking like an empty path.
        _path.reset();
        return _path;
    }
    if (!addSmooth) return _path;
    if (_gameSettings == nullptr) {
        engine::Log::Error(
            fmt::format("Entity '{}' has no game settings to smooth its path with", gameObject().Name()));
        // Missing settings do not fail the search: the unsmoothed path stays stored and is
        // returned.
        return _path;
    }
    // Straight runs are thinned out first, so smoothing works on the reduced list of points.
    _path = PathUtilities::FilterStraightLines(*_path);
    _path = PathUtilities::SmoothPath(*_path, _gameSettings->pathSmoothingParameters, true);
    return _path;
}

const std::optional<GridEntity::Path>& GridEntity::SearchPath() {
    const std::optional<engine::Vec3> exit = ExitPoint();
    if (!exit) {
        engine::Log::Error(fmt::format("Entity '{}' has no exit point to search a path to", gameObject().Name()));
        _path.reset();
        return _path;
    }
    const engine::Vec3 position = transform().Position();
    // The height is dropped so that a raised entity still starts its search on the ground plane.
    return SearchPath(GetScene().Service<Pathfinding>(), engine::Vec3(position.x, 0.0f, position.z), *exit, true);
}

}  // namespace _LMR
