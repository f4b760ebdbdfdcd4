#pragma once
// The real game, built headless from assets/ the way `stack-parade --headless` builds it, for the
// scenario tests: a fresh process state, recording sound and device services, a 540 x 960 screen (or another),
// the progress in a store that lives for one test, and the manual clock at 60 frames a second.
//
// Everything is played through the real input path: taps on board cells are pointer presses at
// the screen point of the cell's top character (the play driver's taps), and buttons of the
// interface are pointer presses at their centre on screen. Every wait has a frame budget and
// reports whether it ended in time; nothing sleeps.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameScene.h"
#include "app/PlayDriver.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "framework/core/GameState.h"
#include "framework/grid/GridEntity.h"

namespace engine {
class Component;
}
class StackCharacter;
class StackGridCell;

namespace scenario {

inline constexpr int kFramesPerSecond = 60;
constexpr int Seconds(float s) { return static_cast<int>(s * kFramesPerSecond); }

// A file of tests/scenario/data.
std::string DataFile(const std::string& name);
// "x,y x,y ..." into cells; an unreadable list fails the current test and gives nothing.
std::vector<engine::Int2> Cells(const std::string& taps);

struct ScenarioOptions {
    // A level file of our format (a path, or a name in tests/scenario/data) added to the game and
    // loaded right after the first frame, as --level-file does.
    std::string levelFile;
    bool withInterface = true;
    // The asset folder; empty for the game's own assets/.
    std::string assetsDir{};
    // The screen in points; the camera and the interface fit it as the window's resize does.
    engine::Int2 screen{540, 960};
};

class ScenarioWorld {
public:
    explicit ScenarioWorld(const ScenarioOptions& options = {});
    ~ScenarioWorld();
    ScenarioWorld(const ScenarioWorld&) = delete;
    ScenarioWorld& operator=(const ScenarioWorld&) = delete;

    // The scene was assembled; otherwise Error() says why.
    bool Built() const { return _game != nullptr; }
    const std::string& Error() const { return _error; }
    app::GameScene& Game() { return *_game; }
    app::PlayDriver& Driver() { return *_driver; }

    // The global index of a shipped level (main levels, then procedural ones), or -1.
    int GlobalIndexOf(const std::string& levelName) const;

    // The first frame, with the saved position at globalIndex when given (as --level does), then
    // the level file when there is one; returns once the level is in play and at rest.
    bool Start(std::optional<int> globalIndex = std::nullopt, int maxFrames = Seconds(5));

    // One frame, then the play driver looks at it (records events, lifts a pressed finger).
    void Step(int frames = 1);
    void StepSeconds(float seconds) { Step(Seconds(seconds)); }
    // Steps until done() holds after a frame; false when the budget ran out first.
    bool StepUntil(const std::function<bool()>& done, int maxFrames);
    // Until the game has been at rest (the driver's idle) for a few frames in a row.
    bool WaitUntilIdle(int maxFrames = Seconds(20));

    // Presses the top character of a cell and lifts the finger the next frame (two frames run).
    // False when no character stands there, so no press was sent.
    // evenUnderInterface: pressed where the stack shows even if a page or pop-up lies over it.
    bool Tap(engine::Int2 cell, bool evenUnderInterface = false);
    // Waits for rest, taps, waits for rest again. False when a wait ran out or nothing was pressed.
    bool TapAndSettle(engine::Int2 cell, int maxFrames = Seconds(20));
    // Gives the taps to the driver as a script and plays until the script is done and the game at
    // rest outside a part pause, or the level is won or lost (as the headless run does).
    bool PlayScript(const std::vector<engine::Int2>& taps, int maxFrames);
    // A finger down and up at the centre of a UI element, through the input queue.
    void PressButton(const engine::Component& element);

    // The board and the row.
    _LMR::GameState State() const;
    StackGridCell* CellAt(engine::Int2 cell) const;
    StackCharacter* Top(engine::Int2 cell) const;
    // The type strings standing on a cell, bottom first.
    std::vector<std::string> StackTypes(engine::Int2 cell) const;
    std::vector<std::string> Row() const { return _driver->RowTypes(); }
    // Every character object active in the scene (pooled ones are inactive).
    std::vector<StackCharacter*> ActiveCharacters() const;
    // Every live entity of the level controller of that class.
    template <typename T>
    std::vector<T*> Entities() const;
    // A character somewhere between leaving its cell and landing in its slot.
    bool AnyCharacterOnItsWay() const;

    // Events recorded by the driver of one type, in order.
    std::vector<app::PlayEvent> EventsOfType(const std::string& type) const;

private:
    std::vector<_LMR::GridEntity*> LiveEntities() const;

    ScenarioOptions _options;
    std::string _error;
    engine::ManualClock _clock{static_cast<float>(kFramesPerSecond)};
    std::unique_ptr<app::GameScene> _game;
    std::unique_ptr<app::PlayDriver> _driver;
};

template <typename T>
std::vector<T*> ScenarioWorld::Entities() const {
    std::vector<T*> out;
    for (_LMR::GridEntity* e : LiveEntities())
        if (auto* t = dynamic_cast<T*>(e)) out.push_back(t);
    return out;
}

}  // namespace scenario
