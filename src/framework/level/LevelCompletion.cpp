/*
 * Keeps a 1 in the preferences store for every global level index announced as cleared. The index
 * is read from LevelLoader when the announcement arrives, so the saved index must not have moved
 * on to the next level before this listener runs.
 */
#include "framework/level/LevelCompletion.h"

#include "engine/prefs/PrefsStore.h"
#include "framework/level/LevelController.h"
#include "framework/level/LevelLoader.h"

namespace _LMR {

std::string LevelCompletion::KeyOf(int globalIndex) { return "LevelCleared." + std::to_string(globalIndex); }

bool LevelCompletion::IsCleared(int globalIndex) {
    // A negative index names no level: it reads as not cleared, and MarkCleared ignores it.
    return globalIndex >= 0 && engine::PrefsStore::Instance().GetInt(KeyOf(globalIndex), 0) == 1;
}

void LevelCompletion::MarkCleared(int globalIndex) {
    if (globalIndex >= 0) engine::PrefsStore::Instance().SetInt(KeyOf(globalIndex), 1);
}

void LevelCompletion::OnEnable() {
    LevelController::LevelClearedPostDelay.Subscribe(this, &LevelCompletion::OnLevelCleared);
}

void LevelCompletion::OnDisable() {
    LevelController::LevelClearedPostDelay.Unsubscribe(this, &LevelCompletion::OnLevelCleared);
}

void LevelCompletion::OnLevelCleared(const LevelData*, LevelController*) {
    MarkCleared(LevelLoader::GlobalLevelIndex());
}

}  // namespace _LMR
