#pragma once
// The row of dots that shows how far the player is through a multi-part level: one dot per part,
// lit for the parts reached so far and the current one. A level of a single part shows no row.
//
// The number of dots is decided once, by the first level part this component hears of; later
// levels keep those dots (and the row's visibility).
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
}

namespace _LMR {

class LevelData;
class LevelPartData;
class UILevelPartDot;

class UILevelParts : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    // Every dot available, in display order.
    std::vector<engine::Ref<UILevelPartDot>> levelPartDots;

    // The dots in use (empty before the first level part).
    std::vector<UILevelPartDot*> CurrentDots() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLoadLevelPart(const LevelData* levelData, const LevelPartData* levelPart, int index);
    void SetUpDots(const LevelData* levelData);

    std::optional<std::vector<engine::Ref<UILevelPartDot>>> _currentLevelPartDots;
};

}  // namespace _LMR
