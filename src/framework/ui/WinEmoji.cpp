/*
 * Shows a random sprite each time a win is announced, listening for state changes only between
 * OnEnable and OnDisable.
 */
#include "framework/ui/WinEmoji.h"

#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "framework/level/GameManager.h"

namespace _LMR {

void WinEmoji::OnEnable() { GameManager::GameStateChanged.Subscribe(this, &WinEmoji::OnGameStateChanged); }

void WinEmoji::OnDisable() { GameManager::GameStateChanged.Unsubscribe(this, &WinEmoji::OnGameStateChanged); }

void WinEmoji::Start() { _image = GetComponent<engine::Image>(); }

void WinEmoji::OnGameStateChanged(GameState gameState) {
    if (gameState == GameState::EndWin) RandomizeImage();
}

void WinEmoji::RandomizeImage() {
    // A win announced before this component's first frame still gets its picture.
    if (!_image) _image = GetComponent<engine::Image>();
    if (!_image || _sprites.empty()) return;
    // Using the draw as an index relies on Range leaving out its upper bound: with three sprites
    // only 0, 1 and 2 are valid.
    const int i = engine::Random::Range(0, static_cast<int>(_sprites.size()));
    _image->SetSprite(_sprites[static_cast<size_t>(i)]);
}

}  // namespace _LMR
