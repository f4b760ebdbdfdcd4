#include "game/StackPlayerController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <type_traits>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "framework/feedback/CameraController.h"
#include "framework/feedback/HapticsManager.h"
#include "game/BoxObstacle.h"
#include "game/CharacterVisual.h"
#include "game/IObservable.h"
#include "game/PipeObstacle.h"
#include "game/StackCharacter.h"
#include "game/StackGridCell.h"
#include "game/StackGridManager.h"
#include "game/StackManager.h"
#include "game/StackSoundManager.h"

void StackPlayerController::RefuseBlockedStack(const std::vector<_LMR::GridEntity*>& stack) const {
    for (_LMR::GridEntity* entity : stack)
        if (auto* character = EntityAs<StackCharacter>(entity))
            if (CharacterVisual* visual = character->Visual()) visual->Angry();
    if (auto* sound = GetScene().Service<StackSoundManager>()) sound->PlayRefused();
    if (auto* haptics = GetScene().Service<_LMR::HapticsManager>())
        haptics->PlayPreset(engine::HapticPreset::SoftImpact);
}

namespace {

// Adds the tap volumes of a list of characters (or of a stack's entities, characters among them).
void AddCollider(const StackCharacter* character, std::vector<engine::BoxCollider*>& out) {
    if (character == nullptr) return;
    if (engine::BoxCollider* collider = character->Collider()) out.push_back(collider);
}
template <typename List>
void AddColliders(const List& characters, std::vector<engine::BoxCollider*>& out) {
    for (auto* entry : characters) {
        if constexpr (std::is_convertible_v<decltype(entry), const StackCharacter*>) AddCollider(entry, out);
        else AddCollider(EntityAs<const StackCharacter>(entry), out);
    }
}

// The obstacles that react to a tap next to them.
IObservable* ObservableOf(_LMR::GridEntity* entity) {
    if (auto* box = EntityAs<BoxObstacle>(entity)) return box;
    if (auto* pipe = EntityAs<PipeObstacle>(entity)) return pipe;
    return nullptr;
}

}  // namespace

float StackPlayerController::TapRayLength(const engine::Camera& camera, const engine::Ray& ray, float atLeast) {
    // The ray starts on the near plane; the far plane lies (far - near) ahead along the view axis.
    const engine::Vec3 forward = camera.transform().Rotation() * engine::Vec3(0.0f, 0.0f, 1.0f);
    const float along = glm::dot(glm::normalize(ray.direction), forward);
    const float reach = along > 1e-4f ? (camera.FarClip() - camera.NearClip()) / along : camera.FarClip();
    return std::max(atLeast, reach);
}

engine::BoxCollider* StackPlayerController::FirstHit(const engine::Ray& ray, float length) {
    const std::span<engine::RaycastHit> results(_results);
    const int hits = GatherCandidates(GetScene().Service<StackGridManager>(), ray, length)
                         ? engine::Physics::RaycastAmong(_candidates, ray, results, length, _interactableLayer)
                         : engine::Physics::Raycast(ray, results, length, _interactableLayer);
    return hits > 0 ? _results[0].collider.Get() : nullptr;
}

bool StackPlayerController::GatherCandidates(const StackGridManager* grid, const engine::Ray& ray, float length) {
    _candidates.clear();
    if (grid == nullptr || grid->Width() <= 0 || grid->Height() <= 0 || grid->GridCellSize() != 1 ||
        grid->Cells().size() != static_cast<size_t>(grid->Width()) * static_cast<size_t>(grid->Height()))
        return false;
    const int width = grid->Width(), height = grid->Height();
    // Board coordinates on the ground: cell (x, y) covers [x, x + 1) x [y, y + 1).
    const engine::Vec3 first = grid->GetCell(0, 0)->transform().Position();
    const float u0 = ray.origin.x - first.x + 0.5f, v0 = ray.origin.z - first.z + 0.5f;
    const engine::Vec3 direction = glm::normalize(ray.direction) * length;
    const float du = direction.x, dv = direction.z;

    // The part of the ground track over the board (t from 0 at the origin to 1 at the far end).
    float t0 = 0.0f, t1 = 1.0f;
    auto clip = [&](float p, float q) {  // keeps the t where p * t <= q
        if (p == 0.0f) return q >= 0.0f;
        const float t = q / p;
        if (p < 0.0f) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        return t0 <= t1;
    };
    const bool crosses = clip(-du, u0) && clip(du, static_cast<float>(width) - u0) && clip(-dv, v0) &&
                         clip(dv, static_cast<float>(height) - v0);
    if (crosses) {
        // Cell by cell along the track.
        const float ut = u0 + du * t0, vt = v0 + dv * t0;
        int x = std::clamp(static_cast<int>(std::floor(ut)), 0, width - 1);
        int y = std::clamp(static_cast<int>(std::floor(vt)), 0, height - 1);
        const int stepX = du > 0.0f ? 1 : -1, stepY = dv > 0.0f ? 1 : -1;
        const float inf = std::numeric_limits<float>::infinity();
        const float deltaX = du != 0.0f ? std::abs(1.0f / du) : inf;
        const float deltaY = dv != 0.0f ? std::abs(1.0f / dv) : inf;
        float nextX = du != 0.0f ? t0 + (static_cast<float>(x + (stepX > 0 ? 1 : 0)) - ut) / du : inf;
        float nextY = dv != 0.0f ? t0 + (static_cast<float>(y + (stepY > 0 ? 1 : 0)) - vt) / dv : inf;
        while (x >= 0 && y >= 0 && x < width && y < height) {
            if (const auto* cell = StackGridCell::From(grid->GetCell(x, y)))
                AddColliders(cell->Entities(), _candidates);
            if (nextX > t1 && nextY > t1) break;
            if (nextX < nextY) {
                x += stepX;
                nextX += deltaX;
            } else {
                y += stepY;
                nextY += deltaY;
            }
        }
    }
    // Those that have left the board and wait at the exit or stand in the row.
    if (const auto* manager = GetScene().Service<StackManager>()) {
        AddColliders(manager->PendingCharacters(), _candidates);
        AddColliders(manager->CurrentStack(), _candidates);
        AddColliders(manager->MatchList(), _candidates);
    }
    return true;
}

void StackPlayerController::OnFingerDown(const engine::TouchFinger& finger) {
    if (finger.isOverUi || finger.startedOverUi || BlockInput) return;

    const auto* cameraController = GetScene().Service<_LMR::CameraController>();
    const engine::Camera* camera = cameraController ? cameraController->Camera() : nullptr;
    if (camera == nullptr) return;

    const engine::Ray ray = finger.GetRay(*camera);
    engine::BoxCollider* collider = FirstHit(ray, RayLength(*camera, ray));
    if (collider == nullptr) return;
    StackCharacter* character = collider->gameObject().GetComponent<StackCharacter>();
    // A leftover of a finished part (waiting to go back to the pool) no longer stands on this board.
    if (character == nullptr || !character->BelongsToCurrentRound()) return;

    auto* cell = StackGridCell::From(character->Cell());
    const StackGridCell::EntityList* entities = nullptr;
    if (cell == nullptr || !cell->TryGetEntities(entities)) return;
    // A character that has set out (walking, waiting at the exit, in the row) remembers the cell it
    // left; a tap on it must not send the stack that stands there now (a pipe refills its output).
    if (std::find(entities->begin(), entities->end(), character) == entities->end()) return;

    const engine::Int2 tapped = cell->GridPosition();
    // Top layer first; each character that sets out leaves the list at once.
    for (size_t i = entities->size(); i-- > 0;) {
        if (i >= entities->size()) continue;
        auto* stacked = EntityAs<StackCharacter>((*entities)[i]);
        if (stacked == nullptr || !stacked->TryToInteract()) {
            if (stacked != nullptr && i + 1 == entities->size() && !stacked->IsReady()) RefuseBlockedStack(*entities);
            return;
        }
        if (entities->size() == i) ValidateFirstInput();
    }

    auto* grid = GetScene().Service<StackGridManager>();
    if (grid == nullptr) return;
    std::array<_LMR::GridCell*, 4> neighbours{};
    const int neighbourCount = grid->GetNeighbours(tapped, neighbours);
    for (int n = 0; n < neighbourCount; ++n) {
        _LMR::GridEntity* entity = nullptr;
        if (neighbours[static_cast<size_t>(n)] == nullptr || !neighbours[static_cast<size_t>(n)]->TryGetEntity(entity))
            continue;
        if (IObservable* observable = ObservableOf(entity)) observable->TryToReact(tapped);
    }
    grid->UpdateAllBlockCells();
    grid->DefineReadyCharacters();
    OnStackSent.Raise(tapped);
}
