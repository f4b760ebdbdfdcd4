/*
 * Finds the largest square on the screen in which a tap reaches a given stack. Find projects the
 * stack's boxes to a screen rectangle, gathers the colliders that could meet rays through it, then
 * tests a grid of points and grows squares from the good ones. The interface counts only after
 * CoverWithInterfaceOf, which must come before Find. The gathered boxes and the row buffer are
 * members that each search overwrites, even though Find is const, so one finder must not run two
 * searches at once.
 */
#include "app/TapTargets.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Graphic.h"
#include "game/StackCharacter.h"
#include "game/StackGridCell.h"
#include "game/StackPlayerController.h"

using namespace engine;

namespace app {

// Keeps a reference to the camera, which must outlive the finder.
TapTargetFinder::TapTargetFinder(const Camera& camera, uint32_t layerMask, float maxDistance)
    : _camera(camera), _layerMask(layerMask), _maxDistance(maxDistance) {}

void TapTargetFinder::CoverWithInterfaceOf(const Scene& scene) {
    _ui.BuildForRaycasts(scene);
    _interface = true;
}

namespace {
// The screen rectangle a box's picture lies in; false when part of it is behind the camera (its
// picture is then unbounded).
bool ScreenBounds(const Camera& camera, const BoxCollider& collider, Vec2& min, Vec2& max) {
    // The bits of `corner` pick the signs: corner 5 is binary 101, so +x, -y, +z. Projecting all
    // eight is enough, because the picture of a box in front of the camera lies within the
    // rectangle around its corners.
    const Mat4 toWorld = collider.transform().LocalToWorldMatrix();
    const Vec3 half = glm::abs(collider.Size()) * 0.5f;
    min = Vec2(std::numeric_limits<float>::infinity());
    max = -min;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 local = collider.Center() + Vec3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                                    corner & 4 ? half.z : -half.z);
        const Vec3 screen = camera.WorldToScreenPoint(Vec3(toWorld * Vec4(local, 1.0f)));
        if (screen.z <= 0.0f) return false;
        min = glm::min(min, Vec2(screen));
        max = glm::max(max, Vec2(screen));
    }
    return true;
}
}  // namespace

// Keeps the colliders in the order Physics lists them, which HitsOwnStack relies on to settle
// ties.
void TapTargetFinder::GatherCandidates(const StackGridCell& cell, Vec2 min, Vec2 max) const {
    _candidates.clear();
    // Samples reach half a step past the rectangle; a pixel more for rounding.
    const float kSlack = _step + 1.0f;
    const auto& entities = cell.Entities();
    for (BoxCollider* collider : Physics::EnabledColliders()) {
        // What Physics::Raycast skips, in its order.
        if (!collider->IsActiveAndEnabled() || !LayerMask::Contains(_layerMask, collider->gameObject().Layer()))
            continue;
        Vec2 boxMin, boxMax;
        // A box partly behind the camera has no usable bounds, so the test short-circuits and the
        // box is kept. With the default step of 2 the slack is 3 points.
        if (ScreenBounds(_camera, *collider, boxMin, boxMax) &&
            (boxMax.x < min.x - kSlack || boxMin.x > max.x + kSlack || boxMax.y < min.y - kSlack ||
             boxMin.y > max.y + kSlack))
            continue;
        Candidate candidate;
        if (!collider->LocalSpace(candidate.toLocal, candidate.lo, candidate.hi)) continue;
        const auto* character = collider->gameObject().GetComponent<StackCharacter>();
        // Boxes that are not the stack's own are gathered too, since they can stand in front of
        // it. Own means listed in this cell as well as pointing to it, and belonging to the
        // current round.
        candidate.own = character != nullptr && character->Cell() == &cell && character->BelongsToCurrentRound() &&
                        std::find(entities.begin(), entities.end(), character) != entities.end();
        _candidates.push_back(candidate);
    }
}

bool TapTargetFinder::HitsOwnStack(Vec2 point, bool coveredAround) const {
    if (coveredAround && _ui.Raycast(point) != nullptr) return false;
    const Ray ray = _camera.ScreenPointToRay(point);
    // As Physics::Raycast: a unit direction, the nearest entry, the earlier box on a tie.
    const float length = glm::length(ray.direction);
    // Written as a negated comparison so that a NaN length is refused too.
    if (!(length > 1e-12f) || !std::isfinite(length)) return false;
    const Ray unit{ray.origin, ray.direction / length};
    // As far as the player's tap ray reaches through this camera.
    const float reach = StackPlayerController::TapRayLength(_camera, unit, _maxDistance);
    const Candidate* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (const Candidate& candidate : _candidates) {
        float distance = 0.0f, sign = 0.0f;
        int axis = -1;
        if (!BoxCollider::EnterDistance(candidate.toLocal, candidate.lo, candidate.hi, unit, reach, distance, axis,
                                        sign))
            continue;
        // The strict comparison leaves the earlier candidate in place when two distances are
        // equal.
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = &candidate;
            nearestDistance = distance;
        }
    }
    // The ray must meet something, and the first thing met must be the stack's own; a stranger in
    // front makes the point bad.
    return nearest != nullptr && nearest->own;
}

TapTarget TapTargetFinder::Find(const StackGridCell& cell, float enough) const {
    TapTarget best;
    // The screen rectangle around every collider of the stack.
    const float width = static_cast<float>(_camera.PixelWidth()), height = static_cast<float>(_camera.PixelHeight());
    // Starts inside out, so that the corners found below pull the edges into place.
    float minX = width, minY = height, maxX = 0.0f, maxY = 0.0f;
    bool any = false;
    for (_LMR::GridEntity* entity : cell.Entities()) {
        auto* character = EntityAs<StackCharacter>(entity);
        BoxCollider* collider = character ? character->Collider() : nullptr;
        if (collider == nullptr || !collider->IsActiveAndEnabled()) continue;
        const Mat4 toWorld = collider->transform().LocalToWorldMatrix();
        const Vec3 half = glm::abs(collider->Size()) * 0.5f;
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 local = collider->Center() + Vec3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                                         corner & 4 ? half.z : -half.z);
            const Vec3 screen = _camera.WorldToScreenPoint(Vec3(toWorld * Vec4(local, 1.0f)));
            // Only this corner is left out here; the box's other corners still widen the
            // rectangle.
            if (screen.z <= 0.0f) continue;
            any = true;
            minX = std::min(minX, screen.x);
            maxX = std::max(maxX, screen.x);
            minY = std::min(minY, screen.y);
            maxY = std::max(maxY, screen.y);
        }
    }
    minX = std::max(minX, 0.0f);
    minY = std::max(minY, 0.0f);
    maxX = std::min(maxX, width);
    maxY = std::min(maxY, height);
    // Nothing in front of the camera or nothing on the screen: the result keeps side 0, which
    // Reachable reports as false.
    if (!any || maxX <= minX || maxY <= minY) return best;
    GatherCandidates(cell, Vec2(minX, minY), Vec2(maxX, maxY));
    // Only an interface element over this rectangle can cover a point of it.
    bool covered = false;
    if (_interface)
        for (const UiDrawItem& item : _ui.Items())
            if (item.graphic->RaycastTarget() && item.blocksRaycasts && item.screenRect.x < maxX &&
                item.screenRect.x + item.screenRect.width > minX && item.screenRect.y < maxY &&
                item.screenRect.y + item.screenRect.height > minY)
                covered = true;

    // Biggest square of good samples: each sample extends the squares ending left, below and
    // diagonally below-left of it by one.
    const int columns = static_cast<int>(std::ceil((maxX - minX) / _step));
    // Rounding up can put the last sample past the edge: a height of 4.1 with step 2 gives 3 rows,
    // the last one 5 from the top.
    const int rows = static_cast<int>(std::ceil((maxY - minY) / _step));
    // Two rows of sizes are enough, as a square depends only on its own row and the one before.
    // The zeros stand for the missing row before the first.
    _run.assign(static_cast<size_t>(columns) * 2, 0);
    uint16_t* previous = _run.data();
    uint16_t* current = _run.data() + columns;
    int bestSize = 0;
    // Rounded up so the square is never smaller than asked: 45 with step 2 needs 23 samples, a
    // side of 46.
    const int enoughSize = enough > 0.0f ? static_cast<int>(std::ceil(enough / _step)) : 0;
    // From the top of the stack down: the top is what a stack in front hides least.
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const Vec2 point{minX + (static_cast<float>(column) + 0.5f) * _step,
                             maxY - (static_cast<float>(row) + 0.5f) * _step};
            uint16_t size = 0;
            if (HitsOwnStack(point, covered)) {
                const uint16_t left = column > 0 ? current[column - 1] : 0;
                const uint16_t below = previous[column];
                const uint16_t diagonal = column > 0 ? previous[column - 1] : 0;
                // The smallest neighbour limits the square: sizes 2, 1 and 2 give 2 here.
                // `previous` holds the row higher on the screen, because rows run down from maxY.
                size = static_cast<uint16_t>(1 + std::min({left, below, diagonal}));
            }
            current[column] = size;
            // Only a strictly bigger square replaces the best, so among equals the one found
            // first, nearest the top, wins.
            if (size > bestSize) {
                bestSize = size;
                // The square's centre: it ends at this sample.
                const float offset = (static_cast<float>(size) - 1.0f) * 0.5f * _step;
                // This sample is the square's lower right one, so the centre lies left and up:
                // size 3 with step 2 moves it 2 points each way.
                best.point = point + Vec2(-offset, offset);
                if (enoughSize > 0 && bestSize >= enoughSize) {
                    best.side = static_cast<float>(bestSize) * _step;
                    return best;
                }
            }
        }
        // The old row needs no clearing, since each of its entries is overwritten before it is
        // read.
        std::swap(previous, current);
    }
    // Each sample stands for a patch one step wide, so 3 samples with step 2 count as a side of 6.
    best.side = static_cast<float>(bestSize) * _step;
    return best;
}

}  // namespace app
