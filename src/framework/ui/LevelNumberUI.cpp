/*
 * Listens for level loads from creation to destruction and rewrites the label each time, ignoring
 * the level data the event carries.
 */
#include "framework/ui/LevelNumberUI.h"

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "framework/level/LevelLoader.h"

namespace _LMR {

void LevelNumberUI::Awake() {
    _text = GetComponent<engine::Text>();
    LevelLoader::OnLoadLevelData.Subscribe(this, &LevelNumberUI::OnLoadLevelData);
}

void LevelNumberUI::OnDestroy() { LevelLoader::OnLoadLevelData.Unsubscribe(this, &LevelNumberUI::OnLoadLevelData); }

void LevelNumberUI::OnLoadLevelData(const LevelData*) {
    // The global index is 0-based: index 4 with the default prefix reads "Level 5".
    if (_text) _text->SetText(fmt::format("{}{}", prefix, LevelLoader::GlobalLevelIndex() + 1));
}

}  // namespace _LMR
