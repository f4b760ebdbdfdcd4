#pragma once
// Plays the game through the real input path: taps on board cells become pointer presses at the
// screen point of the cell's top character (then a ray through the game camera hits its collider).
// Each tap waits until the game is idle: nothing walking, jumping, waiting at the exit or
// matching, and not in the pause between two level parts or before a loss is announced. It also
// keeps the run's record of what happened, for the headless report.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

class StackCharacter;

namespace app {

class GameScene;

struct PlayEvent {
    uint64_t frame = 0;
    std::string type;     // "state", "part", "tap", "match", "cleared", "failed"
    std::string state;    // state: the game state's name
    int index = 0;        // part: the part index
    engine::Int2 cell{0, 0};  // tap
    bool sent = false;    // tap: a character stood there and the press was sent
    std::string kind;     // match: the type string
};

class PlayDriver {
public:
    explicit PlayDriver(GameScene& game);
    ~PlayDriver();
    PlayDriver(const PlayDriver&) = delete;
    PlayDriver& operator=(const PlayDriver&) = delete;

    void SetTaps(std::vector<engine::Int2> taps) { _taps = std::move(taps); _nextTap = 0; }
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
    // The screen point (pixels from the bottom-left) a tap on this cell aims at: its top
    // character's collider centre. None when no character stands there.
    std::optional<engine::Vec2> CellScreenPoint(engine::Int2 cell) const;
    // Sends a press and release at the character's screen point. False when there is none.
    bool TapCell(engine::Int2 cell);

private:
    std::optional<engine::Int2> ChooseAutoplayCell() const;
    void Record(PlayEvent e);

    GameScene& _game;
    std::vector<engine::Int2> _taps;
    size_t _nextTap = 0;
    bool _autoplay = false;
    bool _releasePending = false;
    engine::Vec2 _lastPress{0.0f};
    int _settleFrames = 0;      // frames of rest since the last tap
    bool _partPause = false;
    bool _won = false, _lost = false, _stuck = false;
    const StackCharacter* _matchHead = nullptr;  // first of the match being played, only compared
    std::vector<PlayEvent> _events;
    std::vector<std::function<void()>> _unsubscribe;
};

}  // namespace app
