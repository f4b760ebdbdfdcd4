#include "app/WindowGame.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/GameScene.h"
#include "app/PlayDriver.h"
#include "app/WebGame.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/FontAtlas.h"
#include "engine/platform/GlRenderer.h"
#include "engine/platform/OpenAlAudioBackend.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/platform/PngWriter.h"
#include "engine/platform/SdlHaptics.h"
#include "engine/platform/SystemLibraries.h"
#include "engine/platform/TextureStore.h"
#include "engine/platform/WebHaptics.h"
#include "engine/platform/Window.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/services/DesktopAnalytics.h"
#include "engine/services/DesktopNotifications.h"
#include "engine/services/Haptics.h"
#include "engine/services/Services.h"
#include "engine/services/UnavailableNotifications.h"
#include "framework/data/LevelData.h"
#include "framework/level/LevelLoader.h"

using namespace engine;

namespace app {

namespace {
// Taken while the program is loaded, before main: the start of the cold start --bench-frames reports.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

WindowGameSetup WindowGameSetup::For(const Options& options) {
    WindowGameSetup setup;
    const bool measured = !options.screenshot.empty() || options.benchFrames > 0;
    setup.allowOffscreen = measured;
    setup.manualClock = measured;
    setup.vsync = options.benchFrames == 0;
    setup.playerData = !measured || !options.prefsFile.empty();
    return setup;
}

std::vector<std::string> WindowGame::FontCandidates(const std::string& assetsDir) {
    // A font shipped with the game wins; then DejaVu Sans (fonts-dejavu-core), bold for a game's
    // round, readable labels, plain if only that is there.
    return {assetsDir + "/fonts/game.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
            GlRenderer::kDefaultFontPath};
}

WindowGame::WindowGame(const Options& options, const WindowGameSetup& setup) : _options(options), _setup(setup) {}

WindowGame::~WindowGame() {
    Close();
    // The scene's components go while the GL context and the services still exist.
    _driver.reset();
    _game.reset();
    _events.reset();
    _renderer.reset();
    _window.reset();
}

std::unique_ptr<WindowGame> WindowGame::Open(const Options& options, const WindowGameSetup& setup, std::string& error) {
    std::unique_ptr<WindowGame> game(new WindowGame(options, setup));
    if (!game->Init(error)) return nullptr;
    return game;
}

bool WindowGame::Init(std::string& error) {
    // Without the assets there is no game: say so before a window or a sound device is opened.
    if (!std::filesystem::is_directory(_options.assetsDir)) {
        error = "assets folder '" + _options.assetsDir + "' not found (--assets names another one)";
        return false;
    }
    if (_options.seed) Random::InitState(*_options.seed);

    WindowOptions windowOptions;
    windowOptions.width = _options.size.x;
    windowOptions.height = _options.size.y;
    windowOptions.hidden = _setup.hidden;
    windowOptions.allowOffscreen = _setup.allowOffscreen;
    windowOptions.vsync = _setup.vsync;
    _window = Window::Open(windowOptions, error);
    if (!_window) return false;
    // Progress is committed as it is written, so losing the display loses nothing but the window.
    OnDisplayLost("stack-parade",
                  "the connection to the display was lost; the game has ended and your progress is saved", 1);
    // A frame that is only shown goes straight into the window; one to be read back is drawn off screen.
    const bool readBack = _setup.hidden || !_options.screenshot.empty();
    _renderer =
        GlRenderer::Create(*_window, error, readBack ? GlRenderer::Target::OffScreen : GlRenderer::Target::Window);
    if (!_renderer) return false;
    FindPicturesAndFont();
    UseServices();

    if (!_setup.manualClock) _realClock.emplace();
    Clock& clock = _setup.manualClock ? static_cast<Clock&>(_manualClock) : static_cast<Clock&>(*_realClock);
    GameSceneOptions sceneOptions;
    sceneOptions.assetsDir = _options.assetsDir;
    sceneOptions.extraLevelFile = _options.levelFile;
    _game = GameScene::Create(sceneOptions, clock, error);
    if (!_game) return false;
    if (_options.level && *_options.level >= _game->MainLevelCount() && _game->ProceduralLevelCount() == 0) {
        error = "--level: there are " + std::to_string(_game->MainLevelCount()) + " levels (0 to " +
                std::to_string(_game->MainLevelCount() - 1) + ")";
        return false;
    }
    _window->OnResized();  // the cameras and the canvases learn the screen size

    _events = std::make_unique<PlatformEvents>(*_window);
    // Leaving and coming back reach every component (the reminders are scheduled on leaving).
    _events->SetFocusCallback([this](bool focus) { _game->GetScene().SendApplicationFocus(focus); });
    if (!_options.taps.empty() || _options.autoplay) {
        _driver = std::make_unique<PlayDriver>(*_game);
        _driver->SetTaps(_options.taps);
        _driver->SetAutoplay(_options.autoplay);
    }

    _game->Loop().AddHook(FramePhase::Render, [this] {
        if (Camera* camera = _game->GetCamera()) _renderer->Render(_game->GetScene(), *camera);
        _window->SwapBuffers();
    });

    // --level N becomes the player's position, so the first frame loads it like a saved level and
    // Continue goes on from there.
    if (_options.level) PrefsStore::Instance().SetInt(_LMR::LevelLoader::kGlobalLevelIndexKey, *_options.level);
    _lastFrameStart = SteadySeconds();
    return true;
}

void WindowGame::FindPicturesAndFont() {
    // A missing picture or font is reported and drawn around (plain shapes, no text), never fatal.
    const std::string sprites = SpritesFolder(_options.assetsDir);
    if (std::filesystem::is_directory(sprites)) _renderer->Textures().AddSearchFolder(sprites);
    else Log::Error("Pictures folder not found: '" + sprites + "' (the interface is drawn in plain shapes)");

    std::string font = _setup.fontPath;
    if (font.empty()) {
        const std::vector<std::string> candidates = FontCandidates(_options.assetsDir);
        // A font that is there but damaged is passed over with a warning; the next one is used.
        auto found = std::find_if(candidates.begin(), candidates.end(), [](const std::string& path) {
            if (!std::filesystem::is_regular_file(path)) return false;
            std::string why;
            if (FontAtlas::Check(path, why)) return true;
            Log::Warning(why + "; trying the next font");
            return false;
        });
        if (found == candidates.end()) {
            Log::Error("Font not found: tried '" + candidates[1] + "' and '" + candidates[2] +
                       "' (install fonts-dejavu-core); the interface's texts are not drawn");
        }
        font = found == candidates.end() ? candidates.back() : *found;
    } else if (!std::filesystem::is_regular_file(font)) {
        Log::Error("Font not found: '" + font + "'; the interface's texts are not drawn");
    }
    _renderer->SetFontPath(font);
}

void WindowGame::UseServices() {
    // Sound and vibrations: the machine's own, or silence when it has no sound device or motor.
    std::string error;
    if (auto audio = OpenAlAudioBackend::Open(error)) {
        Audio::SetBackend(audio);
    } else {
        Log::Warning("No sound: " + error + "; the game plays silently");
        Audio::SetBackend(std::make_shared<NullAudioBackend>());
    }
#ifdef __EMSCRIPTEN__
    std::unique_ptr<HapticsService> haptics = WebHaptics::Open();
#else
    std::unique_ptr<HapticsService> haptics = SdlHaptics::Open();
#endif
    Services::UseHaptics(haptics ? std::move(haptics) : std::make_unique<NullHaptics>());

    if (!_setup.playerData) {
        PrefsStore::Use(std::make_unique<MemoryPrefsBackend>());
        Services::RecordNotifications();
        Services::RecordAnalytics();
        return;
    }
#ifdef __EMSCRIPTEN__
    // In a browser the save lives in the page's storage, and a page has no reminders.
    OpenWebSave();
    Services::UseNotifications(std::make_unique<UnavailableNotifications>("in the browser"));
    Services::UseAnalytics(std::make_unique<DesktopAnalytics>());
    return;
#endif
    // Every value is committed to the save file when it is written, so quitting (or a crash)
    // loses nothing already saved. A damaged file is set aside and reported by OpenFile.
    auto db = PrefsStore::OpenFile(_options.prefsFile);
    if (!db) Log::Error("The game's progress cannot be saved this time (see above); playing on without saving");
    Services::UseNotifications(std::make_unique<DesktopNotifications>(db));
    Services::UseAnalytics(std::make_unique<DesktopAnalytics>());
}

bool WindowGame::Step() {
    if (_closed) return false;
#ifdef __EMSCRIPTEN__
    _events->Poll();  // the browser calls each frame at the screen's pace
#else
    if (!_setup.manualClock) PaceFrame();
    else _events->Poll();
#endif
    if (_events->QuitRequested()) {
        Close();
        return false;
    }
    _game->Loop().Step();
    ++_frames;
    // A level file is played on top of the saved position, once the first frame has loaded that.
    if (!_extraLevelLoaded) {
        _extraLevelLoaded = true;
        if (_game->ExtraLevel())
            if (auto* loader = _game->Loader()) loader->LoadLevel(_game->ExtraLevel());
    }
    if (_driver) _driver->AfterFrame();
    return true;
}

void WindowGame::PaceFrame() {
    // With a working vsync the swap has already waited for the screen, so a whole period has
    // passed since the last frame began. Without one (some drivers, a virtual display) the frame
    // waits for window events until its time comes, so the game keeps to the target frame rate
    // instead of spinning.
    const int fps = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : 60;
    const double period = 1.0 / static_cast<double>(fps);
    const double due = _lastFrameStart + period;
    double now = SteadySeconds();
    _events->Poll();
    if (now - _lastFrameStart < period * 0.9)
        while (now < due && !_events->QuitRequested()) {
            _events->WaitAndPoll(std::max(1, static_cast<int>((due - now) * 1000.0)));
            now = SteadySeconds();
        }
    _lastFrameStart = now;
}

void WindowGame::Close() {
    if (_closed || !_game) return;
    _closed = true;
    // Quitting is leaving the game: the reminders are scheduled as when the window loses focus.
    if (_events && _events->HasFocus()) _game->GetScene().SendApplicationFocus(false);
}

bool WindowGame::Capture(RgbaImage& out) { return _renderer->ReadPixels(out); }

bool WindowGame::RunFrame(int& exitCode) {
    exitCode = 0;
    const auto start = std::chrono::steady_clock::now();
    if (!Step()) return false;
    if (_options.benchFrames > 0) {
        if (_frames == 1)
            _coldStartMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart).count();
            // The first frame loads the level and uploads every mesh: it is not a played frame.
#ifdef __EMSCRIPTEN__
        // The browser draws after the frame returns: a frame's time is from its start to the next
        // frame's start, measured when that one begins.
        const double ms = std::chrono::duration<double, std::milli>(start - _lastBenchStart).count();
        _lastBenchStart = start;
        if (_frames > 2) _frameMs.push_back(ms);
#else
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (_frames > 1) _frameMs.push_back(ms);
#endif
        if (static_cast<int>(_frameMs.size()) >= _options.benchFrames) {
            PrintBenchFigures();
            Close();
            return false;
        }
    }
    if (!_options.screenshot.empty() && _frames >= std::max(1, _options.frames) &&
        (!_driver || _driver->ScriptDone())) {
        Close();
        exitCode = WriteScreenshot();
        return false;
    }
    return true;
}

int WindowGame::Run() {
    int exitCode = 0;
    while (RunFrame(exitCode)) {}
    return exitCode;
}

int WindowGame::WriteScreenshot() {
    std::string error;
    if (!SaveScreenshot(*_renderer, _options.screenshot, error)) {
        std::fprintf(stderr, "stack-parade: %s\n", error.c_str());
        return 1;
    }
    std::printf("stack-parade: wrote %s after %d frames\n", _options.screenshot.c_str(), _frames);
    return 0;
}

void WindowGame::PrintBenchFigures() {
    std::vector<double>& ms = _frameMs;
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    const double p95 = ms[std::min(ms.size() - 1, static_cast<size_t>(static_cast<double>(ms.size()) * 0.95))];
    const RenderStats& stats = _renderer->LastFrameStats();
    const auto* loader = _game->Loader();
    const auto* level = loader ? loader->CurrentLevelData() : nullptr;
    const Int2 size = _window->PixelSize();
    std::printf(
        "stack-parade: %s at %dx%d, %zu frames: median %.2f ms, 95th percentile %.2f ms; last frame: %d draw calls, "
        "%d meshes, %d shadows, %d particles, %d UI elements\n",
        level ? level->Name().c_str() : "no level", size.x, size.y, ms.size(), median, p95, stats.drawCalls,
        stats.meshInstances, stats.shadowBlobs, stats.particles, stats.uiElements);
    std::printf("stack-parade: cold start to the first presented frame: %.1f ms\n", _coldStartMs);
}

int RunWindowGame(const Options& options) {
    std::string error;
    auto game = WindowGame::Open(options, WindowGameSetup::For(options), error);
    if (!game) {
        if (error.rfind("Cannot open a window", 0) == 0)
            std::fprintf(stderr, "stack-parade: %s; to play without a window: stack-parade --headless --autoplay\n",
                         error.c_str());
        else std::fprintf(stderr, "stack-parade: %s\n", error.c_str());
        return 2;
    }
#ifdef __EMSCRIPTEN__
    return RunWebGame(std::move(game));
#else
    return game->Run();
#endif
}

}  // namespace app
