#pragma once
// A small developer label with the name of the level data asset being played.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace _LMR {

class LevelData;

class DebugLevelName : public engine::Component {
protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLoadLevelData(const LevelData* levelData);

    engine::Ref<engine::Text> _text;
};

}  // namespace _LMR
