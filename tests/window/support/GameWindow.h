#pragma once
// The whole game in a hidden window of this test process, opened the way the executable opens it
// (app::WindowGame) on the manual clock, and driven like a player: clicks and key presses go into
// SDL's event queue and come out of the window's own event pump.
//
// Screen positions here are the engine's: pixels from the lower-left corner. Set
// SP_WINDOW_SHOTS=<folder> to keep every picture a test looks at, for a person to look at too.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameScene.h"
#include "app/PlayDriver.h"
#include "app/WindowGame.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {
class RectTransform;
}
class StackCharacter;

namespace gamewindow {

// Options of a window test: the shipped assets, a 540 x 960 window unless told otherwise.
app::Options DefaultOptions();
// Hidden, manual clock, no vsync, a progress store that lives only for the test.
app::WindowGameSetup TestSetup();

class GameWindow {
public:
    // Null with the reason when the game does not open; `noWindow` tells whether that is because no
    // window can be opened on this machine (the only reason a test may skip).
    // Whether a window (off screen, when allowed) opens on this machine; the reason when not.
    static bool CanOpenWindow(bool allowOffscreen, std::string& why);
    static std::unique_ptr<GameWindow> Open(const app::Options& options, const app::WindowGameSetup& setup,
                                            std::string& error, bool& noWindow);
    ~GameWindow();

    app::WindowGame& Window() { return *_game; }
    app::GameScene& Game() { return _game->Game(); }
    app::PlayDriver& Watch() { return *_watch; }  // idle, won, lost; never taps by itself

    // Runs frames; false if the window was closed first.
    bool Frames(int count);
    // Runs frames until `done` holds (checked after each), at most maxFrames. True when it held.
    bool FramesUntil(const std::function<bool()>& done, int maxFrames);
    // Until the board is at rest and a tap would be taken (see PlayDriver::IsIdle).
    bool UntilIdle(int maxFrames = 1200);

    // A left click at a screen point: button down in one frame, up in the next, as SDL sends them.
    void Click(engine::Vec2 screen);
    // A click in the middle of a UI element.
    void Click(const engine::RectTransform& rect);
    // A press at `from`, a move to `to` over `steps` frames, and a release there.
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 10);
    // A key press and release.
    void Press(int sdlKeycode);
    // Tells the game the window lost or gained focus, as the window manager would.
    void SendFocus(bool gained);
    // Asks to close the window, as its close button does.
    void RequestClose();

    // The cell's top character, or null.
    StackCharacter* TopCharacterAt(engine::Int2 cell) const;
    // Where the character's tap target is on screen.
    engine::Vec2 ScreenPointOf(const StackCharacter& character) const;
    engine::Vec2 ScreenPointOf(engine::Vec3 world) const;
    // Waits for rest, then clicks the top character of the cell. False when the cell holds none.
    bool TapCell(engine::Int2 cell);
    // Taps the cells in order, each after the board has come to rest.
    bool TapCells(const std::vector<engine::Int2>& cells);
    // Plays badly on purpose: taps the ready stack whose colour the row holds least of, so no three
    // meet, until the level is lost. False when it is not lost after maxTaps.
    bool PlayToLose(int maxTaps = 40);

    // The last frame's picture (kept in SP_WINDOW_SHOTS as <name>.png when that is set).
    engine::RgbaImage Picture(const std::string& name);
    // A pixel of a picture at a screen point (lower-left origin).
    static engine::Color PixelAt(const engine::RgbaImage& image, engine::Vec2 screen);

private:
    GameWindow() = default;
    std::unique_ptr<app::WindowGame> _game;
    std::unique_ptr<app::PlayDriver> _watch;
};

// Cells of "x,y x,y ..." (as tests/scenario/data/solutions.json writes them).
std::vector<engine::Int2> Cells(const std::string& text);
// The shipped solution of a level's part, read from tests/scenario/data/solutions.json.
std::vector<engine::Int2> SolutionOf(const std::string& levelName, int part = 0);

// Colour helpers for sampled pixels.
float Luma(const engine::Color& c);
float Distance(const engine::Color& a, const engine::Color& b);  // RGB, 0..sqrt(3)
float Saturation(const engine::Color& c);                        // max - min of RGB

}  // namespace gamewindow
