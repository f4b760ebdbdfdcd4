#include "app/PlayDriver.h"

#include <algorithm>

#include "app/GameScene.h"
#include "engine/camera/Camera.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "framework/core/GameState.h"
#include "framework/data/EntityType.h"
#include "framework/level/GameManager.h"
#include "framework/level/LevelController.h"
#include "game/StackCharacter.h"
#include "game/StackGridCell.h"
#include "game/StackGridLevelController.h"
#include "game/StackGridManager.h"
#include "game/StackManager.h"
#include "game/StackPlayerController.h"

using namespace engine;

namespace app {

namespace {
// Frames the game must stay at rest after a tap before the next one: lets a box burst or a pipe
// release and readiness settle, as a player's eye would.
constexpr int kSettleFrames = 3;
// Side of a square a finger presses comfortably, in screen points, and the spacing of the screen
// points tried when looking for one: coarse, then fine.
constexpr float kComfortablePoints = 48.0f;
constexpr float kCoarseStep = 6.0f;
constexpr float kFineStep = 2.0f;

PlayEvent Named(const char* type) {
    PlayEvent e;
    e.type = type;
    return e;
}
}  // namespace

PlayDriver::PlayDriver(GameScene& game) : _game(game) {
    auto state = _LMR::GameManager::GameStateChanged.Subscribe([this](_LMR::GameState s) {
        PlayEvent e;
        e.type = "state";
        e.state = std::string(_LMR::GameStateName(s));
        Record(e);
    });
    auto part = _LMR::LevelController::OnLoadLevelPart.Subscribe(
        [this](const _LMR::LevelData*, const _LMR::LevelPartData*, int index) {
            _partPause = false;
            PlayEvent e;
            e.type = "part";
            e.index = index;
            Record(e);
        });
    auto clearPart = _LMR::LevelController::OnClearLevelPart.Subscribe(
        [this](const _LMR::LevelData*, const _LMR::LevelPartData*, int) { _partPause = true; });
    auto cleared =
        _LMR::LevelController::LevelClearedPostDelay.Subscribe([this](const _LMR::LevelData*, _LMR::LevelController*) {
            _won = true;
            _partPause = false;
            Record(Named("cleared"));
        });
    auto failed =
        _LMR::LevelController::LevelFailedPostDelay.Subscribe([this](const _LMR::LevelData*, _LMR::LevelController*) {
            _lost = true;
            Record(Named("failed"));
        });
    _unsubscribe.push_back([state] { _LMR::GameManager::GameStateChanged.Unsubscribe(state); });
    _unsubscribe.push_back([part] { _LMR::LevelController::OnLoadLevelPart.Unsubscribe(part); });
    _unsubscribe.push_back([clearPart] { _LMR::LevelController::OnClearLevelPart.Unsubscribe(clearPart); });
    _unsubscribe.push_back([cleared] { _LMR::LevelController::LevelClearedPostDelay.Unsubscribe(cleared); });
    _unsubscribe.push_back([failed] { _LMR::LevelController::LevelFailedPostDelay.Unsubscribe(failed); });
}

PlayDriver::~PlayDriver() {
    for (auto& u : _unsubscribe) u();
}

void PlayDriver::Record(PlayEvent e) {
    e.frame = Time::FrameCount();
    _events.push_back(std::move(e));
}

std::vector<std::string> PlayDriver::RowTypes() const {
    std::vector<std::string> row;
    if (StackManager* stack = _game.Stack())
        for (StackCharacter* c : stack->CurrentStack())
            if (c && c->Type()) row.push_back(c->Type()->Type());
    return row;
}

StackGridLevelController* PlayDriver::LevelController() const {
    if (StackGridLevelController* level = _levelController.Get()) return level;
    StackGridLevelController* level = _game.LevelController();
    _levelController = level;
    return level;
}

bool PlayDriver::IsIdle() const {
    StackManager* stack = _game.Stack();
    StackGridLevelController* level = LevelController();
    if (!stack || !level || _partPause) return false;
    if (_LMR::GameManager::CurrentState() != _LMR::GameState::InGame) return false;
    // A full row waits out the pause before the loss is announced: a run must not stop there.
    if (stack->IsLost()) return false;
    if (stack->IsMatchRoutineRunning() || !stack->MatchList().empty() || !stack->PendingCharacters().empty())
        return false;
    for (const auto& ref : level->Entities()) {
        auto* c = EntityAs<StackCharacter>(ref.Get());
        if (!c || c->IsDespawning()) continue;
        // On its cell and untouched, or landed in its slot: at rest. Anything else is on its way.
        if (c->CanBeClicked()) continue;
        if (c->IsUnstacked() && c->IsArrivedInBox() && !c->IsMoving()) continue;
        return false;
    }
    for (StackCharacter* c : stack->CurrentStack())
        if (c && !(c->IsUnstacked() && c->IsArrivedInBox())) return false;
    return true;
}

bool PlayDriver::ScriptDone() const {
    // Done once every tap is sent and the game has come to rest, or the level has been decided
    // (after a win or a loss the game never rests in play again).
    return _nextTap >= _taps.size() && !_releasePending && (_settleFrames >= kSettleFrames || Finished());
}

StackCharacter* PlayDriver::TopCharacterAt(Int2 cell) const {
    StackGridManager* grid = _game.Grid();
    if (!grid) return nullptr;
    _LMR::GridCell* gridCell = nullptr;
    if (!grid->TryGetCell(cell, gridCell)) return nullptr;
    auto* stackCell = StackGridCell::From(gridCell);
    const StackGridCell::EntityList* entities = nullptr;
    if (!stackCell || !stackCell->TryGetEntities(entities) || entities->empty()) return nullptr;
    return EntityAs<StackCharacter>(entities->back());
}

TapTarget PlayDriver::TargetOf(Int2 cell, bool evenUnderInterface) const {
    StackGridManager* grid = _game.Grid();
    Camera* camera = _game.GetCamera();
    const auto* input = _game.GetScene().FindComponent<StackPlayerController>();
    _LMR::GridCell* gridCell = nullptr;
    if (!grid || !camera || !input || !grid->TryGetCell(cell, gridCell)) return {};
    auto* stackCell = StackGridCell::From(gridCell);
    if (!stackCell) return {};
    TapTargetFinder finder(*camera, input->InteractableLayer(), input->MaxDistanceRay());
    if (!evenUnderInterface) finder.CoverWithInterfaceOf(_game.GetScene());
    // Coarse first: the first square a finger fits in with room to spare will do. Only a stack
    // that shows less than that is searched finely, for the biggest square there is.
    finder.SetStep(kCoarseStep);
    const TapTarget coarse = finder.Find(*stackCell, kComfortablePoints);
    if (coarse.side >= kComfortablePoints) return coarse;
    finder.SetStep(kFineStep);
    return finder.Find(*stackCell);
}

std::optional<Vec2> PlayDriver::CellScreenPoint(Int2 cell) const {
    if (!TopCharacterAt(cell)) return std::nullopt;
    const TapTarget target = TargetOf(cell);
    if (!target.Reachable()) return std::nullopt;
    return target.point;
}

bool PlayDriver::TapCell(Int2 cell, bool evenUnderInterface) {
    StackCharacter* top = TopCharacterAt(cell);
    if (!top) return false;
    const TapTarget target = TargetOf(cell, evenUnderInterface);
    if (!target.Reachable()) return false;
    Input::QueuePointerDown(target.point);
    _releasePending = true;
    _lastPress = target.point;
    _pressedCell = StackGridCell::From(top->Cell());
    _pressedCharacter = top;
    _pressedEvent = 0;
    return true;
}

void PlayDriver::SendTap(Int2 cell) {
    PlayEvent e;
    e.type = "tap";
    e.cell = cell;
    if (!TopCharacterAt(cell)) {
        e.reason = "empty";
    } else if (!(e.sent = TapCell(cell))) {
        e.reason = "unreachable";
        ++_unreachable;
    }
    Record(e);
    if (e.sent) _pressedEvent = _events.size();
}

std::optional<Int2> PlayDriver::ChooseAutoplayCell() const {
    StackGridManager* grid = _game.Grid();
    if (!grid) return std::nullopt;
    // Prefer the stack whose top character completes or grows a group already in the row, then
    // the front rows; a stack no finger can reach is no choice.
    std::vector<std::string> row = RowTypes();
    std::vector<std::pair<int, Int2>> choices;
    for (int y = 0; y < grid->Height(); ++y)
        for (int x = 0; x < grid->Width(); ++x) {
            StackCharacter* top = TopCharacterAt({x, y});
            if (!top || !top->IsReady() || !top->CanBeClicked() || !top->Type()) continue;
            int inRow = static_cast<int>(std::count(row.begin(), row.end(), top->Type()->Type()));
            choices.emplace_back(-(inRow * 10 + (grid->Height() - y)), Int2{x, y});
        }
    std::stable_sort(choices.begin(), choices.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [score, cell] : choices)
        if (TargetOf(cell).Reachable()) return cell;
    return std::nullopt;
}

void PlayDriver::AfterFrame() {
    if (StackManager* stack = _game.Stack()) {
        // A new triple in the match list is a match, also when it follows another in the same frame.
        const StackCharacter* head = stack->MatchList().empty() ? nullptr : stack->MatchList().front();
        if (head && head != _matchHead) {
            PlayEvent e = Named("match");
            e.kind = head->Type() ? head->Type()->Type() : std::string();
            Record(e);
        }
        _matchHead = head;
    }
    if (_releasePending) {
        // The press has been handled: the stack took it when its top character left the cell.
        if (_pressedEvent > 0 && _pressedCell) {
            const auto& entities = _pressedCell->Entities();
            _events[_pressedEvent - 1].accepted =
                std::find(entities.begin(), entities.end(), _pressedCharacter) == entities.end();
        }
        _pressedEvent = 0;
        Input::QueuePointerUp(_lastPress);
        _releasePending = false;
        _settleFrames = 0;
        return;
    }
    if (Finished()) return;
    if (!IsIdle()) {
        _settleFrames = 0;
        return;
    }
    if (++_settleFrames < kSettleFrames) return;

    if (_nextTap < _taps.size()) {
        SendTap(_taps[_nextTap++]);
        return;
    }
    if (_autoplay) {
        if (auto cell = ChooseAutoplayCell()) {
            SendTap(*cell);
        } else {
            _stuck = true;
        }
    }
}

}  // namespace app
