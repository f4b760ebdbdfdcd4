#pragma once
// Plays the game through the real input path: taps on board cells become pointer presses at a
// screen point whose ray through the game camera reaches that cell's own stack first (the middle
// of the biggest such area; see TapTargets), so a taller stack in front never takes the tap.
// Each tap waits until the game is idle: nothing walking, jumping, waiting at the exit or
// matching, and not in the pause between two level parts or before a loss is announced. It also
// keeps the run's record of what happened, for the headless report.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/TapTargets.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class StackCharacter;
class StackGridCell;
class StackGridLevelController;

namespace app {

class GameScene;

struct PlayEvent {
    uint64_t frame = 0;
    std::string type;         // "state", "part", "tap", "match", "cleared", "failed"
    std::string state;        // state: the game state's name
    int index = 0;            // part: the part index
    engine::Int2 cell{0, 0};  // tap
    bool sent = false;        // tap: the press went where its ray reaches the cell's own stack
    bool accepted = false;    // tap: characters left the cell (a blocked stack refuses)
    std::string
        reason;  // tap not sent: "empty" (no character there) or "unreachable" (no point of the screen reaches it)
    std::string kind;  // match: the type string
};

class PlayDriver {
public:
    explicit PlayDriver(GameScene& game);
    ~PlayDriver();
    PlayDriver(const PlayDriver&) = delete;
    PlayDriver& operator=(const PlayDriver&) = delete;

    void SetTaps(std::vector<engine::Int2> taps) {
        _taps = std::move(taps);
        _nextTap = 0;
    }
    void SetAutoplay(bool on) { _autoplay = on; }

    // Call once after every frame: records what changed and, when idle, sends the next tap.
    void AfterFrame();

    bool IsIdle() const;
    bool InPartPause() const { return _partPause; }
    bool Won() const { return _won; }
    bool Lost() const { return _lost; }
    bool Finished() const { return _won || _lost; }
    // Every scripted tap was sent (or there were none) and the game has come to rest since.
    bool ScriptDone() const;
    // The autoplay bot found nothing to tap while idle.
    bool Stuck() const { return _stuck; }

    const std::vector<PlayEvent>& Events() const { return _events; }
    std::vector<std::string> RowTypes() const;

    // The character a tap on this cell would press, or null.
    StackCharacter* TopCharacterAt(engine::Int2 cell) const;
    // Where a finger reaches the cell's stack: the middle of the biggest square of screen points
    // whose ray hits that stack first and no interface covers. Side 0: nowhere (or no stack).
    // evenUnderInterface: the interface is left out, for a press that a page or pop-up over the board must stop.
    TapTarget TargetOf(engine::Int2 cell, bool evenUnderInterface = false) const;
    // The screen point (pixels from the bottom-left) a tap on this cell aims at: the middle of
    // its tap target. None when nothing stands there or no point of the screen reaches it.
    std::optional<engine::Vec2> CellScreenPoint(engine::Int2 cell) const;
    // Sends a press at the cell's tap target and the release the frame after. False (and nothing
    // sent) when nothing stands there or no point of the screen reaches it.
    bool TapCell(engine::Int2 cell, bool evenUnderInterface = false);
    // Taps that could not be sent because no point of the screen reaches their stack.
    int UnreachableTaps() const { return _unreachable; }

private:
    std::optional<engine::Int2> ChooseAutoplayCell() const;
    void Record(PlayEvent e);
    void SendTap(engine::Int2 cell);

    // The level controller, found in the scene once and asked every frame.
    StackGridLevelController* LevelController() const;

    GameScene& _game;
    mutable engine::Ref<StackGridLevelController> _levelController;
    std::vector<engine::Int2> _taps;
    size_t _nextTap = 0;
    bool _autoplay = false;
    bool _releasePending = false;
    engine::Vec2 _lastPress{0.0f};
    const StackGridCell* _pressedCell = nullptr;        // the cell of the press being sent, only compared
    const StackCharacter* _pressedCharacter = nullptr;  // its top character when pressed, only compared
    size_t _pressedEvent = 0;                           // its tap event, + 1 (0: not recorded)
    int _unreachable = 0;
    int _settleFrames = 0;  // frames of rest since the last tap
    bool _partPause = false;
    bool _won = false, _lost = false, _stuck = false;
    const StackCharacter* _matchHead = nullptr;  // first of the match being played, only compared
    std::vector<PlayEvent> _events;
    std::vector<std::function<void()>> _unsubscribe;
};

}  // namespace app
