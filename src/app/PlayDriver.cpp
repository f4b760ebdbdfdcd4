#include "app/PlayDriver.h"

#include <algorithm>

#include "app/GameScene.h"
#include "engine/camera/Camera.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "framework/level/GameManager.h"
#include "framework/core/GameState.h"
#include "framework/data/EntityType.h"
#include "framework/level/LevelController.h"
#include "game/StackCharacter.h"
#include "game/StackGridCell.h"
#include "game/StackGridLevelController.h"
#include "game/StackGridManager.h"
#include "game/StackManager.h"

using namespace engine;

namespace app {

namespace {
// Frames the game must stay at rest after a tap before the next one: lets a box burst or a pipe
// release and readiness settle, as a player's eye would.
constexpr int kSettleFrames = 3;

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
    auto part = _LMR::LevelController::OnLoadLevelPart.Subscribe([this](const _LMR::LevelData*, const _LMR::LevelPartData*, int index) {
        _partPause = false;
        PlayEvent e;
        e.type = "part";
        e.index = index;
        Record(e);
    });
    auto clearPart = _LMR::LevelController::OnClearLevelPart.Subscribe(
        [this](const _LMR::LevelData*, const _LMR::LevelPartData*, int) { _partPause = true; });
    auto cleared = _LMR::LevelController::LevelClearedPostDelay.Subscribe([this](const _LMR::LevelData*, _LMR::LevelController*) {
        _won = true;
        _partPause = false;
        Record(Named("cleared"));
    });
    auto failed = _LMR::LevelController::LevelFailedPostDelay.Subscribe([this](const _LMR::LevelData*, _LMR::LevelController*) {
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

bool PlayDriver::IsIdle() const {
    StackManager* stack = _game.Stack();
    StackGridLevelController* level = _game.LevelController();
    if (!stack || !level || _partPause) return false;
    if (_LMR::GameManager::CurrentState() != _LMR::GameState::InGame) return false;
    // A full row waits out the pause before the loss is announced: a run must not stop there.
    if (stack->IsLost()) return false;
    if (stack->IsMatchRoutineRunning() || !stack->MatchList().empty() || !stack->PendingCharacters().empty()) return false;
    for (const auto& ref : level->Entities()) {
        auto* c = dynamic_cast<StackCharacter*>(ref.Get());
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
    auto* stackCell = dynamic_cast<StackGridCell*>(gridCell);
    const StackGridCell::EntityList* entities = nullptr;
    if (!stackCell || !stackCell->TryGetEntities(entities) || entities->empty()) return nullptr;
    return dynamic_cast<StackCharacter*>(entities->back());
}

std::optional<Vec2> PlayDriver::CellScreenPoint(Int2 cell) const {
    StackCharacter* top = TopCharacterAt(cell);
    Camera* camera = _game.GetCamera();
    if (!top || !camera) return std::nullopt;
    Vec3 aim = top->transform().Position();
    if (auto* collider = top->GetComponent<BoxCollider>()) aim = collider->WorldCenter();
    const Vec3 screen = camera->WorldToScreenPoint(aim);
    return Vec2{screen.x, screen.y};
}

bool PlayDriver::TapCell(Int2 cell) {
    const std::optional<Vec2> screen = CellScreenPoint(cell);
    if (!screen) return false;
    Input::QueuePointerDown(*screen);
    _releasePending = true;
    _lastPress = *screen;
    return true;
}

std::optional<Int2> PlayDriver::ChooseAutoplayCell() const {
    StackGridManager* grid = _game.Grid();
    if (!grid) return std::nullopt;
    // Prefer the stack whose top character completes or grows a group already in the row.
    std::vector<std::string> row = RowTypes();
    std::optional<Int2> best;
    int bestScore = -1;
    for (int y = 0; y < grid->Height(); ++y)
        for (int x = 0; x < grid->Width(); ++x) {
            StackCharacter* top = TopCharacterAt({x, y});
            if (!top || !top->IsReady() || !top->CanBeClicked() || !top->Type()) continue;
            int inRow = static_cast<int>(std::count(row.begin(), row.end(), top->Type()->Type()));
            int score = inRow * 10 + (grid->Height() - y);
            if (score > bestScore) {
                bestScore = score;
                best = Int2{x, y};
            }
        }
    return best;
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
        Int2 cell = _taps[_nextTap++];
        PlayEvent e;
        e.type = "tap";
        e.cell = cell;
        e.sent = TapCell(cell);
        Record(e);
        return;
    }
    if (_autoplay) {
        if (auto cell = ChooseAutoplayCell()) {
            PlayEvent e;
            e.type = "tap";
            e.cell = *cell;
            e.sent = TapCell(*cell);
            Record(e);
        } else {
            _stuck = true;
        }
    }
}

}  // namespace app
