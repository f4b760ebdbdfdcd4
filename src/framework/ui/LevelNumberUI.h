#pragma once
// The level number at the top of the play screen: "Level " and the player's 1-based position in
// the level list, refreshed on every level load. The number comes from the saved global level
// index, not from the level loaded. It keeps listening while its page is hidden.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace _LMR {

class LevelData;

class LevelNumberUI : public engine::Component {
public:
    std::string prefix = "Level ";

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnLoadLevelData(const LevelData* levelData);

    engine::Ref<engine::Text> _text;
};

}  // namespace _LMR
