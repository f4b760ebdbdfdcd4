/*
 * Listens to level loads while enabled and writes the loaded level's name into the text on its own
 * object. A null level leaves the previous name on screen.
 */
#include "framework/ui/DebugLevelName.h"

#include "engine/ui/Text.h"
#include "framework/data/LevelData.h"
#include "framework/level/LevelLoader.h"
#include "framework/ui/RequiredComponent.h"

namespace _LMR {

void DebugLevelName::Awake() { _text = RequireComponent<engine::Text>(*this); }

void DebugLevelName::OnEnable() { LevelLoader::OnLoadLevelData.Subscribe(this, &DebugLevelName::OnLoadLevelData); }

void DebugLevelName::OnDisable() { LevelLoader::OnLoadLevelData.Unsubscribe(this, &DebugLevelName::OnLoadLevelData); }

void DebugLevelName::OnLoadLevelData(const LevelData* levelData) {
    if (_text && levelData != nullptr) _text->SetText(levelData->Name());
}

}  // namespace _LMR
