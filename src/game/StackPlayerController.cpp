#include "game/StackPlayerController.h"

#include <algorithm>
#include <array>
#include <span>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "framework/feedback/CameraController.h"
#include "framework/feedback/HapticsManager.h"
#include "game/CharacterVisual.h"
#include "game/IObservable.h"
#include "game/StackCharacter.h"
#include "game/StackGridCell.h"
#include "game/StackGridManager.h"
#include "game/StackSoundManager.h"

void StackPlayerController::RefuseBlockedStack(const std::vector<_LMR::GridEntity*>& stack) {
    for (_LMR::GridEntity* entity : stack)
        if (auto* character = dynamic_cast<StackCharacter*>(entity))
            if (CharacterVisual* visual = character->Visual()) visual->Angry();
    if (auto* sound = dynamic_cast<StackSoundManager*>(_LMR::SoundManager::Instance())) sound->PlayRefused();
    if (_LMR::HapticsManager* haptics = _LMR::HapticsManager::Instance()) haptics->PlayPreset(engine::HapticPreset::SoftImpact);
}

void StackPlayerController::OnFingerDown(const engine::TouchFinger& finger) {
    if (finger.isOverUi || finger.startedOverUi || BlockInput) return;

    const _LMR::CameraController* cameraController = _LMR::CameraController::Instance();
    const engine::Camera* camera = cameraController ? cameraController->Camera() : nullptr;
    if (camera == nullptr) return;

    const engine::Ray ray = finger.GetRay(*camera);
    if (engine::Physics::Raycast(ray, std::span<engine::RaycastHit>(_results), _maxDistanceRay, _interactableLayer) == 0)
        return;
    engine::BoxCollider* collider = _results[0].collider.Get();
    if (collider == nullptr) return;
    StackCharacter* character = collider->gameObject().GetComponent<StackCharacter>();
    // A leftover of a finished part (waiting to go back to the pool) no longer stands on this board.
    if (character == nullptr || !character->BelongsToCurrentRound()) return;

    auto* cell = dynamic_cast<StackGridCell*>(character->Cell());
    const StackGridCell::EntityList* entities = nullptr;
    if (cell == nullptr || !cell->TryGetEntities(entities)) return;
    // A character that has set out (walking, waiting at the exit, in the row) remembers the cell it
    // left; a tap on it must not send the stack that stands there now (a pipe refills its output).
    if (std::find(entities->begin(), entities->end(), character) == entities->end()) return;

    const engine::Int2 tapped = cell->GridPosition();
    // Top layer first; each character that sets out leaves the list at once.
    for (size_t i = entities->size(); i-- > 0;) {
        if (i >= entities->size()) continue;
        auto* stacked = dynamic_cast<StackCharacter*>((*entities)[i]);
        if (stacked == nullptr || !stacked->TryToInteract()) {
            if (stacked != nullptr && i + 1 == entities->size() && !stacked->IsReady()) RefuseBlockedStack(*entities);
            return;
        }
        if (entities->size() == i) ValidateFirstInput();
    }

    StackGridManager* grid = StackGridManager::Instance();
    if (grid == nullptr) return;
    std::array<_LMR::GridCell*, 4> neighbours{};
    const int neighbourCount = grid->GetNeighbours(tapped, neighbours);
    for (int n = 0; n < neighbourCount; ++n) {
        _LMR::GridEntity* entity = nullptr;
        if (neighbours[static_cast<size_t>(n)] == nullptr || !neighbours[static_cast<size_t>(n)]->TryGetEntity(entity))
            continue;
        if (auto* observable = dynamic_cast<IObservable*>(entity)) observable->TryToReact(tapped);
    }
    grid->UpdateAllBlockCells();
    grid->DefineReadyCharacters();
    OnStackSent.Raise(tapped);
}
