#include "app/Headless.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>
#include <time.h>

#include "app/GameScene.h"
#include "app/HeadlessLevels.h"
#include "app/HeadlessReport.h"
#include "app/PlayDriver.h"
#include "app/SolverLine.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "framework/data/LevelData.h"
#include "framework/level/LevelLoader.h"

using namespace engine;

namespace app {

namespace {
constexpr int kScreenWidth = 540, kScreenHeight = 960;

nlohmann::json EventJson(const PlayEvent& e) {
    nlohmann::json j{{"frame", e.frame}, {"type", e.type}};
    if (e.type == "state") j["state"] = e.state;
    if (e.type == "part") j["index"] = e.index;
    if (e.type == "tap") {
        j["cell"] = {e.cell.x, e.cell.y};
        j["sent"] = e.sent;
        if (e.sent) j["accepted"] = e.accepted;
        else j["reason"] = e.reason;
    }
    if (e.type == "match") j["kind"] = e.kind;
    return j;
}

void PrintSummary(const nlohmann::json& report) {
    std::printf("Stack Parade (headless): %s, level %s (global index %d): %s after %.1f s of play, %d frames.\n",
                report["mode"].get<std::string>().c_str(), report["level"].get<std::string>().c_str(),
                report["globalIndex"].get<int>(), report["result"].get<std::string>().c_str(),
                report["seconds"].get<double>(), report["frames"].get<int>());
    int taps = 0, matches = 0;
    for (const auto& e : report["events"]) {
        taps += e["type"] == "tap";
        matches += e["type"] == "match";
    }
    std::printf("  %d taps, %d matches; row left: %zu characters.\n", taps, matches, report["row"].size());
}
// Ends the process with code, leaving the scene to the system: the save file is closed first (its
// values were committed as they were written) and what was printed is flushed.
[[noreturn]] void EndProcess(int code) {
    PrefsStore::Use(std::make_unique<MemoryPrefsBackend>());
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(code);
}

// For timing the start from outside: the parent reads the same clock just before it starts the
// process, so the difference is everything up to the first frame (exec, loading, reading the assets,
// building the scene).
void PrintFirstFrameClock() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "stack-parade: the first frame begins at %lld ns on the monotonic clock\n",
                 static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
}

// The run, with the scene kept in game for the caller to end.
int Play(const Options& options, std::unique_ptr<GameScene>& game) {
    ResetProcessState();
    if (options.seed) Random::InitState(*options.seed);
    // The player's progress: a file when asked, else a store that lives only for this run.
    if (!options.prefsFile.empty() && !PrefsStore::OpenFile(options.prefsFile)) {
        std::fprintf(stderr, "stack-parade: --prefs: cannot open '%s'\n", options.prefsFile.c_str());
        return 2;
    }
    Audio::SetBackend(std::make_shared<RecordingAudioBackend>());
    Services::RecordNotifications();
    Services::RecordHaptics();
    Services::RecordAnalytics();
    Camera::SetScreenSize(kScreenWidth, kScreenHeight);
    Canvas::SetScreenSize({static_cast<float>(kScreenWidth), static_cast<float>(kScreenHeight)});

    ManualClock clock(60.0f);
    GameSceneOptions sceneOptions;
    sceneOptions.assetsDir = options.assetsDir;
    sceneOptions.extraLevelFile = options.levelFile;
    // A run plays one level or a few, without a sound device: each level is read when it is
    // played, each sound when it is first needed.
    sceneOptions.readLevelsWhenAsked = true;
    sceneOptions.readSoundsWhenPlayed = true;
    std::string error;
    game = GameScene::Create(sceneOptions, clock, error);
    if (!game) {
        std::fprintf(stderr, "stack-parade: %s\n", error.c_str());
        return 2;
    }
    const int lastAsked = options.levelRange ? options.levelRange->second : options.level.value_or(0);
    if ((options.level || options.levelRange) && lastAsked >= game->MainLevelCount() &&
        game->ProceduralLevelCount() == 0) {
        std::fprintf(stderr, "stack-parade: %s: there are %d levels (0 to %d)\n",
                     options.levelRange ? "--levels" : "--level", game->MainLevelCount(), game->MainLevelCount() - 1);
        return 2;
    }
    if (options.levelRange) return PlayLevelRange(*game, options);

    PlayDriver driver(*game);
    driver.SetTaps(options.taps);
    driver.SetAutoplay(options.autoplay);

    // --level N becomes the player's position, so the first frame loads it like a saved level
    // (and Continue goes on from there).
    if (options.level) PrefsStore::Instance().SetInt(_LMR::LevelLoader::kGlobalLevelIndexKey, *options.level);
    FrameLoop& loop = game->Loop();
    if (options.benchStart) PrintFirstFrameClock();
    loop.Step();
    if (game->ExtraLevel())
        if (auto* loader = game->Loader()) loader->LoadLevel(game->ExtraLevel());
    std::string solveProblem;
    if (options.solve) {
        const _LMR::LevelData* loaded = game->Loader() ? game->Loader()->CurrentLevelData() : nullptr;
        SolverLine line = loaded ? SolveLevel(*loaded, game->Values().slotCount) : SolverLine{false, {}, "no level"};
        if (line.solved) driver.SetTaps(std::move(line.taps));
        else solveProblem = line.problem;
    }
    const int maxFrames = static_cast<int>(options.maxSeconds * 60.0f);
    int frames = 1;
    for (; frames < maxFrames && solveProblem.empty(); ++frames) {
        loop.Step();
        driver.AfterFrame();
        if (driver.Finished()) break;
        if (!options.autoplay && driver.ScriptDone() && driver.IsIdle() && !driver.InPartPause()) break;
        if (options.autoplay && driver.Stuck()) break;
    }

    nlohmann::json report;
    const _LMR::LevelData* level = game->Loader() ? game->Loader()->CurrentLevelData() : nullptr;
    report["level"] = level ? level->Name() : std::string();
    report["globalIndex"] = _LMR::LevelLoader::GlobalLevelIndex();
    report["result"] = driver.Won() ? "won" : driver.Lost() ? "lost" : "unfinished";
    report["frames"] = Time::FrameCount();
    report["seconds"] = Time::SecondsD();
    report["mode"] = options.autoplay ? "autoplay" : options.solve ? "solve" : options.taps.empty() ? "idle" : "taps";
    if (!solveProblem.empty()) {
        report["result"] = "unsolved";
        report["problem"] = solveProblem;
    }
    nlohmann::json events = nlohmann::json::array();
    for (const PlayEvent& e : driver.Events()) events.push_back(EventJson(e));
    report["events"] = events;
    report["row"] = driver.RowTypes();

    if (!SendReport(report, options.report)) return 2;
    if (options.report != "-") PrintSummary(report);
    if (!solveProblem.empty()) std::fprintf(stderr, "stack-parade: --solve: %s\n", solveProblem.c_str());
    if (options.strict && driver.UnreachableTaps() > 0) {
        std::fprintf(stderr,
                     "stack-parade: --strict: %d tap(s) could not reach their stack from any point of the screen\n",
                     driver.UnreachableTaps());
        return 1;
    }
    return options.solve && !driver.Won() ? 1 : 0;
}
}  // namespace

int RunHeadless(const Options& options, HeadlessEnd end) {
    std::unique_ptr<GameScene> game;
    const int code = Play(options, game);
    if (end == HeadlessEnd::EndProcess) EndProcess(code);
    return code;
}

}  // namespace app
