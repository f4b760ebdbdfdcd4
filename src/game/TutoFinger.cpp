/*
 * Decides when the tutorial hand is visible and places it over a cell's stack. Start picks between
 * hint mode and level mode, and only level mode subscribes to level loads. PointAt does the
 * placing for both Start and ShowHint, and moves nothing until it has found the cell and a
 * character on top. The first successful input ends in Hide, which forgets the cell and
 * deactivates the object.
 */
#include "game/TutoFinger.h"

#include "engine/core/GameObject.h"
#include "framework/data/GridLevelPartData.h"
#include "framework/level/LevelController.h"
#include "framework/level/LevelLoader.h"
#include "framework/level/PlayerController.h"
#include "game/StackCharacter.h"
#include "game/StackGridCell.h"
#include "game/StackGridManager.h"

void TutoFinger::Start() {
    if (showsHints) {
        // ShowHint may have run before Start; a pointed cell then keeps the hand visible.
        if (!_pointedCell) gameObject().SetActive(false);
        return;
    }
    const auto* controller = GetScene().Service<_LMR::LevelController>();
    const auto* part = controller ? _LMR::AsGridPart(controller->CurrentLevelPartData()) : nullptr;
    // PointAt also moves the hand here. When it fails, level 0 still shows the hand, where it
    // already stands.
    const bool teachesACell = part && part->TutorialTap() && PointAt(*part->TutorialTap());
    gameObject().SetActive(teachesACell || _LMR::LevelLoader::GlobalLevelIndex() == 0);
    // Kept while the hand is hidden, so that reloading level 0 brings it back.
    _LMR::LevelLoader::OnLoadLevelData.Subscribe(this, &TutoFinger::CheckForTuto);
    _listensToLoads = true;
}

void TutoFinger::OnEnable() { _LMR::PlayerController::OnSucceedFirstInput.Subscribe(this, &TutoFinger::DisableTuto); }

void TutoFinger::OnDisable() {
    _LMR::PlayerController::OnSucceedFirstInput.Unsubscribe(this, &TutoFinger::DisableTuto);
}

// A tutorial object is destroyed with its level part; its handler must not outlive it.
void TutoFinger::OnDestroy() {
    // The flag is set only once Start has subscribed, so a hint hand has nothing to remove.
    if (_listensToLoads) _LMR::LevelLoader::OnLoadLevelData.Unsubscribe(this, &TutoFinger::CheckForTuto);
    _listensToLoads = false;
}

void TutoFinger::DisableTuto() { Hide(); }

void TutoFinger::CheckForTuto(const _LMR::LevelData* /*levelData*/) {
    if (_LMR::LevelLoader::GlobalLevelIndex() == 0) gameObject().SetActive(true);
}

bool TutoFinger::ShowHint(engine::Int2 cell) {
    if (!PointAt(cell)) return false;
    gameObject().SetActive(true);
    return true;
}

void TutoFinger::Hide() {
    _pointedCell.reset();
    gameObject().SetActive(false);
}

std::optional<engine::Int2> TutoFinger::PointedCell() const {
    // The object can be inactive while a cell is still stored, so the active state is checked as
    // well.
    return gameObject().ActiveSelf() ? _pointedCell : std::nullopt;
}

bool TutoFinger::PointAt(engine::Int2 cell) {
    auto* grid = GetScene().FindComponent<StackGridManager>();
    _LMR::GridCell* gridCell = nullptr;
    if (grid == nullptr || !grid->TryGetCell(cell, gridCell)) return false;
    const auto* stackCell = StackGridCell::From(gridCell);
    const StackGridCell::EntityList* entities = nullptr;
    if (stackCell == nullptr || !stackCell->TryGetEntities(entities) || entities->empty()) return false;
    const auto* top = EntityAs<StackCharacter>(entities->back());
    if (top == nullptr) return false;
    // The template stands over a one-high stack; keep that height above the stack's top.
    if (!_heightAboveStack) _heightAboveStack = transform().Position().y;
    // A template height of 1.5 over a top character at y 0.8 puts the hand at 2.3. The height is
    // read before the first move, because afterwards the hand's y includes a stack's height.
    const engine::Vec3 stack = top->transform().Position();
    transform().SetPosition({stack.x, stack.y + *_heightAboveStack, stack.z});
    _pointedCell = cell;
    return true;
}
