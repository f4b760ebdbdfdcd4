#pragma once
// The level-cleared page's title, "Level N cleared!", set when the cleared level is announced.
// N is the saved global level index plus 1, which still names the cleared level then (only the
// continue button moves it on).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace _LMR {

class LevelData;
class LevelController;

class UIEndWinController : public engine::Component {
public:
    engine::Ref<engine::Text> winText;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLevelClearEnd(const LevelData* levelData, LevelController* levelController);
};

}  // namespace _LMR
