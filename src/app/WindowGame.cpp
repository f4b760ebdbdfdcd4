#include "app/WindowGame.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/GameScene.h"
#include "app/PlayDriver.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/GlRenderer.h"
#include "engine/platform/OpenAlAudioBackend.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/platform/PngWriter.h"
#include "engine/platform/SdlHaptics.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/services/DesktopAnalytics.h"
#include "engine/services/DesktopNotifications.h"
#include "engine/services/Haptics.h"
#include "engine/services/Services.h"
#include "framework/level/LevelLoader.h"

using namespace engine;

namespace app {

namespace {
double Milliseconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void PrintFrameFigures(std::vector<double>& ms, int drawCalls, int instances) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    double median = ms[ms.size() / 2];
    double p95 = ms[std::min(ms.size() - 1, static_cast<size_t>(static_cast<double>(ms.size()) * 0.95))];
    std::printf("stack-parade: %zu frames: median %.2f ms, 95th percentile %.2f ms, %d draw calls, %d meshes in the last frame\n",
                ms.size(), median, p95, drawCalls, instances);
}
}  // namespace

int RunWindowGame(const Options& options) {
    if (options.seed) Random::InitState(*options.seed);
    const bool offscreen = !options.screenshot.empty() || options.benchFrames > 0;

    WindowOptions windowOptions;
    windowOptions.width = options.size.x;
    windowOptions.height = options.size.y;
    windowOptions.allowOffscreen = offscreen;
    windowOptions.vsync = options.benchFrames == 0;
    std::string error;
    auto window = Window::Open(windowOptions, error);
    if (!window) {
        std::fprintf(stderr, "stack-parade: %s; to play without a window: stack-parade --headless --autoplay\n", error.c_str());
        return 2;
    }
    auto renderer = GlRenderer::Create(*window, error);
    if (!renderer) {
        std::fprintf(stderr, "stack-parade: %s\n", error.c_str());
        return 2;
    }

    // Sound, vibrations, saved progress, reminders and analytics: the desktop's real ones. A
    // missing sound device or motor is reported and the game goes on without it.
    if (auto audio = OpenAlAudioBackend::Open(error)) {
        Audio::SetBackend(audio);
    } else {
        Log::Warning("No sound: " + error);
        Audio::SetBackend(std::make_shared<NullAudioBackend>());
    }
    if (auto haptics = SdlHaptics::Open()) Services::UseHaptics(std::move(haptics));
    else Services::UseHaptics(std::make_unique<NullHaptics>());
    auto db = PrefsStore::OpenFile(options.prefsFile);
    Services::UseNotifications(std::make_unique<DesktopNotifications>(db));
    Services::UseAnalytics(std::make_unique<DesktopAnalytics>());

    // Screenshots and measurements step a fixed clock, so the same command gives the same picture.
    ManualClock manualClock(60.0f);
    RealClock realClock;
    Clock& clock = offscreen ? static_cast<Clock&>(manualClock) : static_cast<Clock&>(realClock);

    GameSceneOptions sceneOptions;
    sceneOptions.assetsDir = options.assetsDir;
    sceneOptions.extraLevelFile = options.levelFile;
    auto game = GameScene::Create(sceneOptions, clock, error);
    if (!game) {
        std::fprintf(stderr, "stack-parade: %s\n", error.c_str());
        return 2;
    }
    window->OnResized();  // cameras and canvases learn the screen size

    PlatformEvents events(*window);
    events.SetFocusCallback([&game](bool focus) { game->GetScene().SendApplicationFocus(focus); });
    PlayDriver driver(*game);
    driver.SetTaps(options.taps);
    driver.SetAutoplay(options.autoplay);

    FrameLoop& loop = game->Loop();
    loop.AddHook(FramePhase::Render, [&] {
        if (Camera* camera = game->GetCamera()) renderer->Render(game->GetScene(), *camera);
        window->SwapBuffers();
    });

    if (options.level) PrefsStore::Instance().SetInt(_LMR::LevelLoader::kGlobalLevelIndexKey, *options.level);
    bool levelChosen = false;
    std::vector<double> frameMs;
    int frame = 0;
    while (!events.QuitRequested()) {
        events.Poll();
        auto start = std::chrono::steady_clock::now();
        loop.Step();
        if (options.benchFrames > 0 && frame > 0) frameMs.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        ++frame;
        if (!levelChosen) {
            levelChosen = true;
            if (game->ExtraLevel())
                if (auto* loader = game->Loader()) loader->LoadLevel(game->ExtraLevel());
        }
        driver.AfterFrame();
        if (options.benchFrames > 0 && static_cast<int>(frameMs.size()) >= options.benchFrames) {
            PrintFrameFigures(frameMs, renderer->LastFrameStats().drawCalls, renderer->LastFrameStats().meshInstances);
            break;
        }
        if (!options.screenshot.empty() && frame >= std::max(1, options.frames) && (options.taps.empty() || driver.ScriptDone())) {
            if (!SaveScreenshot(*renderer, options.screenshot, error)) {
                std::fprintf(stderr, "stack-parade: %s\n", error.c_str());
                return 1;
            }
            std::printf("stack-parade: wrote %s after %d frames\n", options.screenshot.c_str(), frame);
            break;
        }
    }
    // Every saved value was committed when it was written; nothing else to flush.
    game.reset();
    renderer.reset();
    return 0;
}

}  // namespace app
