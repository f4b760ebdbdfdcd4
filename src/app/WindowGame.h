#pragma once
// The game in a real window: the SDL window with its GL renderer, sound through OpenAL, vibrations
// through SDL, the player's saved progress, reminders and analytics on the desktop, and the game
// scene stepped once per displayed frame.
//
// The executable runs it through RunWindowGame; the window tests open the same WindowGame in
// their own process (hidden, on the manual clock) and drive it with window events.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace engine {
class GlRenderer;
class PlatformEvents;
class Window;
}  // namespace engine

namespace app {

class GameScene;
class PlayDriver;

// How a window game runs, beyond what the command line says.
struct WindowGameSetup {
    bool hidden = false;          // open no visible window (tests)
    bool allowOffscreen = false;  // draw without a display when there is none (screenshots, benchmarks)
    bool vsync = true;
    // A fixed 1/60 s step per frame instead of the wall clock: the same run gives the same pictures.
    bool manualClock = false;
    // Save into the player's progress file (Options::prefsFile, or prefs.db in the data folder), with
    // reminders and analytics in the data folder. Otherwise a store that lives only for this run and
    // recording services: a screenshot or a test never touches the player's progress.
    bool playerData = true;
    // The TrueType font of the interface; empty: the first of FontCandidates() that exists.
    std::string fontPath;

    // What the command line asks for: --screenshot and --bench-frames step the manual clock on a
    // store of their own (unless --prefs names one), without vsync for the benchmark.
    static WindowGameSetup For(const Options& options);
};

class WindowGame {
public:
    // The window with the game in it, or null with a one-line reason in `error` (no display, no
    // OpenGL 3.3, assets that make no playable game).
    static std::unique_ptr<WindowGame> Open(const Options& options, const WindowGameSetup& setup, std::string& error);
    ~WindowGame();
    WindowGame(const WindowGame&) = delete;
    WindowGame& operator=(const WindowGame&) = delete;

    // One frame: the window's events, then the game's frame (input, updates, routines, tweens,
    // render) and the scripted taps, if any. False once the player has closed the window (the
    // frame is then not run).
    bool Step();
    // Runs frames until the window is closed, a screenshot is written or a benchmark is done.
    // Returns the process's exit code.
    int Run();
    // One frame of Run: false once the run is over (closed, screenshot written, benchmark done),
    // with the process's exit code in `exitCode`. The web build's browser loop calls it.
    bool RunFrame(int& exitCode);
    // Leaving the game: the scene hears the focus go (reminders are scheduled), once.
    void Close();

    // The last frame's picture.
    bool Capture(engine::RgbaImage& out);

    engine::Window& GetWindow() { return *_window; }
    engine::GlRenderer& Renderer() { return *_renderer; }
    engine::PlatformEvents& Events() { return *_events; }
    GameScene& Game() { return *_game; }
    // The taps of --taps and --autoplay; null when neither was asked for.
    PlayDriver* Driver() { return _driver.get(); }
    int FramesRun() const { return _frames; }

    // The fonts tried in order when WindowGameSetup::fontPath is empty.
    static std::vector<std::string> FontCandidates(const std::string& assetsDir);
    // The folder the interface's pictures are read from.
    static std::string SpritesFolder(const std::string& assetsDir) { return assetsDir + "/sprites"; }

private:
    WindowGame(const Options& options, const WindowGameSetup& setup);
    bool Init(std::string& error);
    void UseServices();
    void FindPicturesAndFont();
    void PaceFrame();
    int WriteScreenshot();
    void PrintBenchFigures();

    Options _options;
    WindowGameSetup _setup;
    std::unique_ptr<engine::Window> _window;
    std::unique_ptr<engine::GlRenderer> _renderer;
    engine::ManualClock _manualClock{60.0f};
    std::optional<engine::RealClock> _realClock;
    std::unique_ptr<GameScene> _game;
    std::unique_ptr<engine::PlatformEvents> _events;
    std::unique_ptr<PlayDriver> _driver;
    bool _closed = false;
    bool _extraLevelLoaded = false;
    int _frames = 0;
    double _lastFrameStart = 0.0;  // seconds of the steady clock, for frame pacing without vsync
    std::vector<double> _frameMs;  // --bench-frames
    std::chrono::steady_clock::time_point _lastBenchStart{};  // web build: frame-to-frame times
    double _coldStartMs = 0.0;                                // --bench-frames: process start to the first frame shown
};

// The game in a real window, as the command line asks. Returns the process exit code: 0, or 2
// when the game cannot start (no display: one line that suggests --headless), 1 when a screenshot
// cannot be written.
int RunWindowGame(const Options& options);

}  // namespace app
