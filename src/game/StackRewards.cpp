/*
 * Watches the slot row's match list every LateUpdate and turns a newly seen triple, or the
 * clearing of a level's last part, into a coin burst. TakeMatch copies the triple and picks its
 * reward as soon as it is seen; LateUpdate then holds that reward back until the three are
 * despawning or pooled, and pays it from their average position. Both routes end in Pay. A level
 * load drops a match that is still waiting.
 */
#include "game/StackRewards.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "framework/data/EntityType.h"
#include "framework/data/LevelData.h"
#include "framework/feedback/FlyingObjSpawner.h"
#include "framework/feedback/UIFlyingObjController.h"
#include "framework/grid/Entity.h"
#include "framework/level/LevelController.h"
#include "framework/level/LevelLoader.h"
#include "game/StackCharacter.h"
#include "game/StackGridLevelController.h"
#include "game/StackManager.h"

using _LMR::LevelController;
using _LMR::LevelLoader;

void StackRewards::OnEnable() {
    LevelLoader::OnLoadLevelData.Subscribe(this, &StackRewards::OnLoadLevelData);
    LevelController::OnClearLevelPart.Subscribe(this, &StackRewards::OnClearLevelPart);
}

void StackRewards::OnDisable() {
    LevelLoader::OnLoadLevelData.Unsubscribe(this, &StackRewards::OnLoadLevelData);
    LevelController::OnClearLevelPart.Unsubscribe(this, &StackRewards::OnClearLevelPart);
}

// Null means either that no counter is set or that the counter lacks this reward's settings; Pay
// skips the burst in both cases.
const _LMR::FlyingObjSpawnTweenSettings* StackRewards::SettingsOf(Reward reward) const {
    const _LMR::UIFlyingObjController* c = counter.Get();
    if (c == nullptr) return nullptr;
    switch (reward) {
        case Reward::RegularMatch:
            return c->regularMatchSettings;
        case Reward::SameColorMatch:
            return c->sameColorMatchSettings;
        case Reward::EndWin:
            return c->endWinMatchSettings;
    }
    return nullptr;
}

void StackRewards::Pay(Reward reward, engine::Vec3 position) {
    _LMR::FlyingObjSpawner* s = spawner.Get();
    const _LMR::FlyingObjSpawnTweenSettings* settings = SettingsOf(reward);
    if (s == nullptr || settings == nullptr) return;
    s->SpawnFlyingObjects(position, *settings);
    // Counted only past the check above, so a skipped burst leaves the total alone. The enum's
    // values 0 to 2 index the three totals.
    ++_paid[static_cast<size_t>(reward)];
}

void StackRewards::OnLoadLevelData(const _LMR::LevelData* /*levelData*/) {
    // A waiting match belongs to the level being replaced. Forgetting the first character too lets
    // a reused one lead a new triple and still be noticed.
    _matchPending = false;
    _seenFirst.Reset();
}

void StackRewards::OnClearLevelPart(const _LMR::LevelData* /*levelData*/, const _LMR::LevelPartData* /*part*/,
                                    int partIndex) {
    const auto* levelController = GetScene().Service<LevelController>();
    // Part indices start at zero: with three parts, 0 + 1 and 1 + 1 are below 3 and return, while
    // 2 + 1 goes on to pay.
    if (levelController == nullptr || partIndex + 1 < levelController->LevelPartCount()) return;
    const auto* stackManager = GetScene().Service<StackManager>();
    if (stackManager == nullptr) return;
    // The middle of the slot row.
    engine::Vec3 centre = stackManager->MainWayPointPosition();
    const int slots = stackManager->WayPointCount();
    // With no slots the main way point stays the centre, which also avoids dividing by zero.
    if (slots > 0) {
        engine::Vec3 sum(0.0f);
        for (int i = 0; i < slots; ++i) sum += stackManager->WayPointPosition(i);
        centre = sum / static_cast<float>(slots);
    }
    Pay(Reward::EndWin, centre + engine::Vec3(0.0f, endWinSpawnHeight, 0.0f));
}

// Reads the type of the first matched character only, taking it to stand for all three. When that
// character, its type or the controller is missing the answer is false, so the match pays the
// regular reward.
bool StackRewards::ClearsItsColour() const {
    const StackCharacter* first = _match[0].Get();
    const auto* controller = GetScene().Service<StackGridLevelController>();
    if (first == nullptr || first->Type() == nullptr || controller == nullptr) return false;
    const std::string& type = first->Type()->Type();
    for (const auto& listed : controller->Entities()) {
        const auto* character = EntityAs<const StackCharacter>(listed.Get());
        if (character == nullptr || character->IsDespawning() || character->Type() == nullptr) continue;
        // The matched three may still be listed without despawning yet; counted as leftovers, they
        // would always deny the bigger reward.
        if (std::any_of(_match.begin(), _match.end(), [&](const auto& m) { return m.Get() == character; })) continue;
        if (character->Type()->Type() == type) return false;
    }
    return true;
}

bool StackRewards::WinsTheLevel() const {
    const auto* controller = GetScene().Service<StackGridLevelController>();
    const auto* stackManager = GetScene().Service<StackManager>();
    if (controller == nullptr || stackManager == nullptr) return false;
    if (controller->CurrentLevelPartIndex() + 1 < controller->LevelPartCount()) return false;
    return controller->IsGoingToWin(stackManager->MatchList());
}

// Needs a non-empty list, since the front character's position fills in for a place without a
// character.
void StackRewards::TakeMatch() {
    const auto* stackManager = GetScene().Service<StackManager>();
    const auto& list = stackManager->MatchList();
    for (size_t i = 0; i < _match.size(); ++i) {
        _match[i] = i < list.size() ? list[i] : nullptr;
        _matchPositions[i] = _match[i] ? _match[i]->transform().Position() : list.front()->transform().Position();
    }
    // Tested before the colour, so a winning match leaves nothing pending and OnClearLevelPart
    // pays alone.
    if (WinsTheLevel()) {
        _matchPending = false;
        return;
    }
    _matchReward = ClearsItsColour() ? Reward::SameColorMatch : Reward::RegularMatch;
    _matchPending = true;
}

void StackRewards::LateUpdate() {
    const auto* stackManager = GetScene().Service<StackManager>();
    if (stackManager == nullptr) return;
    const auto& list = stackManager->MatchList();
    if (list.empty()) {
        _seenFirst.Reset();
    } else if (_seenFirst.Get() != list.front()) {
        // A triple is recognised by its front character, so it is taken once however many frames
        // it stays listed.
        _seenFirst = list.front();
        TakeMatch();
    }
    if (!_matchPending) return;
    // The coins leave as the three play their match (or, with no pause before the despawn, as
    // soon as they went back to the pool), from where they stood.
    bool allMatched = true;
    for (size_t i = 0; i < _match.size(); ++i) {
        const StackCharacter* character = _match[i].Get();
        // A pooled character keeps the last position recorded for it and no longer holds the
        // payment back.
        if (character == nullptr || character->gameObject().IsInPool()) continue;
        _matchPositions[i] = character->transform().Position();
        allMatched = allMatched && character->IsDespawning();
    }
    if (!allMatched) return;
    _matchPending = false;
    engine::Vec3 sum(0.0f);
    for (const engine::Vec3& p : _matchPositions) sum += p;
    // Characters at x 1, 2 and 6 give a burst at x 3, raised by matchSpawnHeight.
    Pay(_matchReward, sum / static_cast<float>(_matchPositions.size()) + engine::Vec3(0.0f, matchSpawnHeight, 0.0f));
}
