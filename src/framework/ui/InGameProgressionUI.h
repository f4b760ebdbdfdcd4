#pragma once
// A strip of numbered markers for the player's progress through the levels: it shows the block of
// consecutive level numbers that holds a given level, that level's marker selected and an arrow
// under it. The game does not drive it yet; UpdateView is the entry point for whoever will.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/core/GameState.h"

namespace engine {
class RectTransform;
}

namespace _LMR {

class ProgressionUIElement;

class InGameProgressionUI : public engine::Component {
public:
    engine::Ref<engine::RectTransform> arrowParent;

    // index is 0-based; the strip shows 1-based numbers with index + 1 selected.
    void UpdateView(int index);
    const std::vector<engine::Ref<ProgressionUIElement>>& Elements() const { return _elements; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGameStateChanged(GameState gameState);

    std::vector<engine::Ref<ProgressionUIElement>> _elements;
};

}  // namespace _LMR
