#pragma once
// The stage the board stands on: a raised platform under the board's cells and the front border
// row, a walkway from its front edge out to the slot row (the dock), and a gate of two posts either
// side of the exit, where characters leave the board. It follows each level part's board size.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine
namespace _LMR {
class LevelData;
class LevelPartData;
}  // namespace _LMR

class StackBoardStage : public engine::Component {
public:
    struct Settings {
        float depth = 0.6f;       // how far the platform stands above the ground
        float border = 0.2f;      // platform beyond the outer cells, each side
        float slotRowGap = 1.9f;  // from the front border row to the slot row (as the framing has it)
        float dockDepth = 1.1f;   // front to back of the slot row's dock
        float dockWidth = 7.0f;   // side to side of the dock; the walkway is as wide
        float gateHeight = 0.5f;
        float gateWidth = 1.2f;  // between the posts' centres
    };
    Settings settings;

    // Made by the scene: the meshes this component places.
    engine::Ref<engine::MeshRenderer> platform;
    engine::Ref<engine::MeshRenderer> walkway;
    engine::Ref<engine::GameObject> gateLeft;
    engine::Ref<engine::GameObject> gateRight;
    engine::Ref<engine::MeshRenderer> threshold;  // a bright strip on the floor between the posts

    // Places the stage for a board of width x height cells (cell size 1, centred on the origin).
    void LayOut(int width, int height);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLoadLevelPart(const _LMR::LevelData* level, const _LMR::LevelPartData* part, int index);
};
