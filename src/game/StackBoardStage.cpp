#include "game/StackBoardStage.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "framework/data/GridLevelPartData.h"
#include "framework/level/LevelController.h"

using namespace engine;

void StackBoardStage::OnEnable() {
    _LMR::LevelController::OnLoadLevelPart.Subscribe(this, &StackBoardStage::OnLoadLevelPart);
}

void StackBoardStage::OnDisable() {
    _LMR::LevelController::OnLoadLevelPart.Unsubscribe(this, &StackBoardStage::OnLoadLevelPart);
}

void StackBoardStage::OnLoadLevelPart(const _LMR::LevelData*, const _LMR::LevelPartData* part, int) {
    if (const auto* grid = _LMR::AsGridPart(part)) LayOut(grid->Width(), grid->Height());
}

void StackBoardStage::LayOut(int width, int height) {
    // The board's cells stand at x - (w - 1) / 2, y - (h - 1) / 2; its front border row (where the
    // exit is) one row in front of the first.
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float frontRowZ = -1.0f - (h - 1.0f) * 0.5f;
    const float front = frontRowZ - 0.5f - settings.border, back = h * 0.5f + settings.border;
    const float halfWidth = w * 0.5f + settings.border;
    const float top = -0.03f;  // just under the tiles
    if (MeshRenderer* p = platform.Get()) {
        p->transform().SetPosition({0.0f, top - settings.depth * 0.5f, (front + back) * 0.5f});
        p->transform().SetLocalScale({halfWidth * 2.0f, settings.depth, back - front});
    }
    // The walkway reaches from the platform's front under the dock to its front edge, as wide as
    // the dock, so every character's way from the exit to its slot runs over it and the dock
    // stands on it; its front wall shows the stage's height.
    const float dockFront = frontRowZ - settings.slotRowGap - settings.dockDepth * 0.5f - 0.1f;
    if (MeshRenderer* p = walkway.Get()) {
        const float length = std::max(front - dockFront, 0.05f) + 0.1f;
        const float walkWidth = std::max(settings.dockWidth, settings.gateWidth + 0.6f);
        p->transform().SetPosition({0.0f, top - 0.01f - settings.depth * 0.5f, front - length * 0.5f + 0.05f});
        p->transform().SetLocalScale({walkWidth, settings.depth, length});
    }
    // The exit sits over the middle cell of the front border row (the left middle one for even widths).
    const float exitX = static_cast<float>((width - 1) / 2) - (w - 1.0f) * 0.5f;
    const float half = settings.gateWidth * 0.5f;
    if (GameObject* g = gateLeft.Get()) g->transform().SetPosition({exitX - half, 0.0f, front + 0.12f});
    if (GameObject* g = gateRight.Get()) g->transform().SetPosition({exitX + half, 0.0f, front + 0.12f});
    if (MeshRenderer* t = threshold.Get()) {
        t->transform().SetPosition({exitX, top + 0.012f, front + 0.12f});
        t->transform().SetLocalScale({settings.gateWidth, 0.02f, 0.14f});
    }
}
