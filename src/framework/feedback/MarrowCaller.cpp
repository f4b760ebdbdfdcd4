/*
 * Translates level part announcements into analytics calls while the component is enabled. The
 * three handlers build the name through the same DataString call, so a part's start and finish
 * carry matching names as long as the global index stays the same between them.
 */
#include "framework/feedback/MarrowCaller.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "framework/data/DataAsset.h"
#include "framework/data/LevelData.h"
#include "framework/level/LevelController.h"
#include "framework/level/LevelLoader.h"

namespace _LMR {

// A null level keeps its separator: indices 12 and 0 give "12_0_".
std::string MarrowCaller::DataString(int globalIndex, int localIndex, const DataAsset* level) {
    return fmt::format("{}_{}_{}", globalIndex, localIndex, level ? level->Name() : std::string());
}

void MarrowCaller::OnEnable() {
    // The events belong to the LevelController class rather than to an instance, so connecting
    // needs no controller in the scene. OnDisable drops all three together, which keeps a later
    // OnEnable from reporting each part twice.
    _subscriptions.Add(LevelController::OnLoadLevelPart.Connect(this, &MarrowCaller::OnLoadLevelPart));
    _subscriptions.Add(LevelController::OnClearLevelPart.Connect(this, &MarrowCaller::OnClearLevelPart));
    _subscriptions.Add(LevelController::OnFailLevelPart.Connect(this, &MarrowCaller::OnFailLevelPart));
}

void MarrowCaller::OnDisable() { _subscriptions.Clear(); }

void MarrowCaller::Start() { engine::Log::Info(kDetectedMessage); }

// The global index is read when the part is announced, so every part of a level reports the
// index the player is on at that moment.
void MarrowCaller::OnLoadLevelPart(const LevelData* levelData, const LevelPartData*, int index) {
    engine::Services::Analytics().GameStarted(DataString(LevelLoader::GlobalLevelIndex(), index, levelData));
}

void MarrowCaller::OnClearLevelPart(const LevelData* levelData, const LevelPartData*, int index) {
    const std::string name = DataString(LevelLoader::GlobalLevelIndex(), index, levelData);
    engine::Services::Analytics().GameFinished(true, 0.0f, name);
}

void MarrowCaller::OnFailLevelPart(const LevelData* levelData, const LevelPartData*, int index) {
    const std::string name = DataString(LevelLoader::GlobalLevelIndex(), index, levelData);
    engine::Services::Analytics().GameFinished(false, 0.0f, name);
}

}  // namespace _LMR
