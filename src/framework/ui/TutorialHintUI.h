#pragma once
// The one-line hint of a level part that teaches something (its `tutorialHint`): shown from the
// part's start to its end, hidden for parts without one. It keeps listening while hidden.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace _LMR {

class LevelData;
class LevelPartData;

class TutorialHintUI : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    // What is shown and hidden: the hint's backing and its text.
    engine::Ref<engine::GameObject> content;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnLoadLevelPart(const LevelData* levelData, const LevelPartData* part, int index);
};

}  // namespace _LMR
