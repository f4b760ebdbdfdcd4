/*
 * Keeps a puzzle model in step with the board through static game events, and turns a hint request
 * into a pointing hand and a charge. A part start rebuilds the model and each sent stack advances
 * it, so a request asks the model for the next tap instead of reading the board. The hint count
 * lives in PrefsStore rather than in the component, so it outlasts part changes and can be read
 * statically. A request moves the hand first and charges afterwards.
 */
#include "game/StackHints.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefsStore.h"
#include "framework/data/GridLevelPartData.h"
#include "framework/feedback/UIFlyingObjController.h"
#include "framework/level/GameManager.h"
#include "framework/level/GridLevelController.h"
#include "framework/level/LevelController.h"
#include "framework/level/LevelLoader.h"
#include "framework/level/PlayerController.h"
#include "game/StackManager.h"
#include "game/StackPlayerController.h"
#include "game/TutoFinger.h"
#include "game/rules/PuzzleFromLevel.h"

void StackHints::OnEnable() {
    _LMR::LevelLoader::OnLoadLevelData.Subscribe(this, &StackHints::OnLoadLevelData);
    _LMR::LevelController::OnLoadLevelPart.Subscribe(this, &StackHints::OnLoadLevelPart);
    StackPlayerController::OnStackSent.Subscribe(this, &StackHints::OnStackSent);
}

void StackHints::OnDisable() {
    _LMR::LevelLoader::OnLoadLevelData.Unsubscribe(this, &StackHints::OnLoadLevelData);
    _LMR::LevelController::OnLoadLevelPart.Unsubscribe(this, &StackHints::OnLoadLevelPart);
    StackPlayerController::OnStackSent.Unsubscribe(this, &StackHints::OnStackSent);
}

// A store without the key reads as 3, the full free allowance.
int StackHints::HintsLeft() { return engine::PrefsStore::Instance().GetInt(kHintsLeftKey, kFreeHintsPerLevel); }

std::optional<engine::Int2> StackHints::ShownCell() const {
    const TutoFinger* finger = hand.Get();
    return finger ? finger->PointedCell() : std::nullopt;
}

void StackHints::OnLoadLevelData(const _LMR::LevelData* level) {
    if (level == nullptr) return;
    // The free hints belong to a level: a new level brings them back, a restart does not.
    engine::PrefsStore& prefs = engine::PrefsStore::Instance();
    const int index = _LMR::LevelLoader::GlobalLevelIndex();
    // With nothing saved yet the -1 stands in for the level, so index 0 on a first run still
    // counts as new and stores 3 hints.
    if (prefs.GetInt(kHintsLevelKey, -1) != index) {
        prefs.SetInt(kHintsLevelKey, index);
        prefs.SetInt(kHintsLeftKey, kFreeHintsPerLevel);
    }
    OnHintsChanged.Raise();
}

void StackHints::OnLoadLevelPart(const _LMR::LevelData* /*level*/, const _LMR::LevelPartData* part, int /*partIndex*/) {
    if (TutoFinger* finger = hand.Get()) finger->Hide();
    // Replaced before the early returns below, so a part without a grid, or with an unusable
    // puzzle, does not keep the previous part's model.
    _hints = stack_rules::PuzzleHints(options);
    const auto* grid = _LMR::AsGridPart(part);
    if (grid == nullptr) return;
    const StackManager* row = GetScene().Service<StackManager>();
    // The row's slot count goes into the puzzle, or 7 when the scene has no StackManager.
    stack_rules::PuzzleBuild build = stack_rules::BuildPuzzle(*grid, -1, row ? row->WayPointCount() : 7);
    if (build.Usable()) _hints.Start(std::move(build.puzzle), std::move(build.start));
}

void StackHints::OnStackSent(engine::Int2 cell) {
    if (_hints.Started()) _hints.Play({cell.x, cell.y});
}

bool StackHints::PayForHint() {
    engine::PrefsStore& prefs = engine::PrefsStore::Instance();
    const int left = HintsLeft();
    // With 1 left this call stores 0, and the next one goes on to the price.
    if (left > 0) {
        prefs.SetInt(kHintsLeftKey, left - 1);
        return true;
    }
    if (_LMR::UIFlyingObjController* counter = moneyCounter.Get()) return counter->TrySpend(hintPrice);
    return _LMR::UIFlyingObjController::TrySpendMoney(hintPrice);
}

StackHints::Answer StackHints::Tell(Answer answer) {
    OnAnswer.Raise(answer);
    return answer;
}

StackHints::Answer StackHints::RequestHint() {
    if (_LMR::GameManager::CurrentState() != _LMR::GameState::InGame || _LMR::PlayerController::BlockInput)
        return Tell(Answer::NotPlaying);
    const stack_rules::Hint hint = _hints.Next();
    switch (hint.kind) {
        case stack_rules::HintKind::Over:
            return Tell(Answer::NotPlaying);
        case stack_rules::HintKind::NoWinningTap:
            return Tell(Answer::NoWinningTap);
        case stack_rules::HintKind::NotFound:
            return Tell(Answer::NotFound);
        case stack_rules::HintKind::Tap:
            break;
    }
    TutoFinger* finger = hand.Get();
    const engine::Int2 cell{hint.tap.x, hint.tap.y};
    if (finger == nullptr) return Tell(Answer::NotFound);
    // A repeated request ends here, before PayForHint; an empty PointedCell never equals the cell.
    if (finger->PointedCell() == cell) return Tell(Answer::Shown);
    // The stack stands there in the game too (the model follows it), so the hand finds it.
    if (!finger->ShowHint(cell)) return Tell(Answer::NotFound);
    // Charged only once ShowHint has succeeded, so a hand that cannot point at the cell costs
    // nothing.
    if (!PayForHint()) {
        // The hand already points at the tap, so it must go or the unpaid hint would stay visible.
        finger->Hide();
        return Tell(Answer::NotEnoughMoney);
    }
    // One hand at a time: the part's own tutorial hand makes way.
    if (const auto* level = GetScene().Service<_LMR::GridLevelController>())
        if (engine::GameObject* tutorial = level->CurrentTutorial(); tutorial && tutorial != &finger->gameObject())
            tutorial->SetActive(false);
    OnHintsChanged.Raise();
    return Tell(Answer::Shown);
}
