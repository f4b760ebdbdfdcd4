/*
 * Shows the parts of a level as a row of dots, coloured up to the current part. The first event
 * with a valid part chooses the dots to use from the level's part count; later events only
 * recolour them. Events are heard only while the component is enabled.
 */
#include "framework/ui/UILevelParts.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/data/LevelData.h"
#include "framework/level/LevelController.h"
#include "framework/ui/UILevelPartDot.h"

namespace _LMR {

void UILevelParts::OnEnable() { LevelController::OnLoadLevelPart.Subscribe(this, &UILevelParts::OnLoadLevelPart); }

void UILevelParts::OnDisable() { LevelController::OnLoadLevelPart.Unsubscribe(this, &UILevelParts::OnLoadLevelPart); }

std::vector<UILevelPartDot*> UILevelParts::CurrentDots() const {
    std::vector<UILevelPartDot*> dots;
    // Before the first part has been loaded there is no list yet, and the result is empty.
    if (_currentLevelPartDots)
        for (const auto& dot : *_currentLevelPartDots) dots.push_back(dot.Get());
    return dots;
}

void UILevelParts::SetUpDots(const LevelData* levelData) {
    const size_t partCount = levelData != nullptr ? levelData->LevelParts().size() : 0;
    // Created even when the level is null, so that a row set up with no dots differs from one not
    // set up yet.
    _currentLevelPartDots.emplace();
    for (size_t i = 0; i < levelPartDots.size(); ++i) {
        UILevelPartDot* dot = levelPartDots[i].Get();
        if (dot == nullptr) continue;
        // With five authored dots and three parts, dots 0 to 2 are switched on and listed, while 3
        // and 4 are switched off.
        const bool used = i < partCount;
        if (used) _currentLevelPartDots->emplace_back(dot);
        dot->gameObject().SetActive(used);
    }
    // A row of fewer than two dots shows no progress, so it is made transparent; the objects
    // themselves stay as they are.
    if (canvasGroup) canvasGroup->SetAlpha(_currentLevelPartDots->size() < 2 ? 0.0f : 1.0f);
}

void UILevelParts::OnLoadLevelPart(const LevelData* levelData, const LevelPartData* levelPart, int index) {
    if (levelPart == nullptr) {
        engine::Log::Error(" Level part is null");
        return;
    }
    if (!_currentLevelPartDots) SetUpDots(levelData);
    const auto& dots = *_currentLevelPartDots;
    for (size_t i = 0; i < dots.size(); ++i) {
        UILevelPartDot* dot = dots[i].Get();
        if (dot == nullptr) {
            engine::Log::Error(fmt::format(" _currentLevelPartDots[{}] is null", i));
            break;
        }
        // At index 1 of three parts, dots 0 and 1 take the active colour and dot 2 the inactive
        // one. The cast keeps the comparison signed, so a negative index would light none.
        dot->SetImages(static_cast<int>(i) <= index);
    }
}

}  // namespace _LMR
