#include "app/HeadlessLevels.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameScene.h"
#include "app/GameUiBuilder.h"
#include "app/HeadlessReport.h"
#include "app/PlayDriver.h"
#include "app/ProcessMemory.h"
#include "app/SolverLine.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/services/Notifications.h"
#include "engine/services/Services.h"
#include "framework/data/LevelData.h"
#include "framework/level/LevelLoader.h"
#include "framework/ui/UIPageFade.h"

using namespace engine;

namespace app {

namespace {

// Plays the loaded level until it is decided, the taps are done, the bot is stuck or the frame
// budget runs out.
void PlayUntilDecided(GameScene& game, PlayDriver& driver, const Options& options) {
    const int maxFrames = static_cast<int>(options.maxSeconds * 60.0f);
    for (int frame = 0; frame < maxFrames; ++frame) {
        game.Loop().Step();
        driver.AfterFrame();
        if (driver.Finished()) return;
        if (!options.autoplay && driver.ScriptDone() && driver.IsIdle() && !driver.InPartPause()) return;
        if (options.autoplay && driver.Stuck()) return;
    }
}

// A player reads the end page before going on: the next level is loaded once the page has come
// in, as a press on its button would.
void WaitForEndPage(GameScene& game, PlayDriver& driver) {
    const _LMR::GameUi* ui = game.Interface();
    if (ui == nullptr || !driver.Finished()) return;
    const _LMR::UIPage* page = driver.Won() ? ui->endWinPage : ui->endLosePage;
    for (int frame = 0; frame < 600 && page && !(page->IsVisible() && !page->IsShowing()); ++frame) {
        game.Loop().Step();
        driver.AfterFrame();
    }
}

// The recording backends of a headless run note every sound, vibration and report; a long session
// forgets what the levels before played, so it holds the same memory at its thousandth level as
// at its first.
void ForgetRecordings() {
    if (auto* audio = dynamic_cast<RecordingAudioBackend*>(&Audio::Backend())) audio->ClearCalls();
    if (auto* analytics = dynamic_cast<RecordingAnalytics*>(&Services::Analytics())) analytics->Clear();
    if (auto* haptics = dynamic_cast<RecordingHaptics*>(&Services::Haptics())) haptics->Clear();
    if (auto* notifications = dynamic_cast<RecordingNotifications*>(&Services::Notifications()))
        notifications->ClearCalls();
}

int CountOf(const PlayDriver& driver, const char* type) {
    int n = 0;
    for (const PlayEvent& e : driver.Events()) n += e.type == type;
    return n;
}

}  // namespace

int PlayLevelRange(GameScene& game, const Options& options) {
    const auto [first, last] = *options.levelRange;
    // Each level's entry is kept as its compact text until the report is written: a long session
    // holds a few hundred bytes per level played, not a tree of values.
    std::vector<std::string> levels;
    std::map<std::string, int> totals{{"won", 0}, {"lost", 0}, {"unfinished", 0}, {"unsolved", 0}};
    bool solveFailed = false;

    for (int index = first; index <= last; ++index) {
        // A fresh record per level; the driver listens from before the load.
        auto driver = std::make_unique<PlayDriver>(game);
        PrefsStore::Instance().SetInt(_LMR::LevelLoader::kGlobalLevelIndexKey, index);
        const uint64_t startFrame = Time::FrameCount();
        const double startSeconds = Time::SecondsD();
        if (index == first) {
            // The first frames start the scene, which loads the saved level.
            for (int frame = 0; frame < 10 && !(game.Loader() && game.Loader()->CurrentLevelData()); ++frame) {
                game.Loop().Step();
                driver->AfterFrame();
            }
        } else if (game.Loader()) {
            game.Loader()->LoadLevel(index);
        }
        _LMR::LevelLoader* loader = game.Loader();
        const _LMR::LevelData* level = loader ? loader->CurrentLevelData() : nullptr;

        nlohmann::json entry{{"globalIndex", index}, {"level", level ? level->Name() : std::string()}};
        std::string result;
        if (level == nullptr) {
            result = "unfinished";
            entry["problem"] = "no level at this index";
        } else if (options.solve) {
            const SolverLine line = SolveLevel(*level, game.Values().slotCount);
            if (!line.solved) {
                result = "unsolved";
                entry["problem"] = line.problem;
            } else {
                driver->SetTaps(line.taps);
            }
        } else {
            driver->SetAutoplay(true);
        }
        if (result.empty()) {
            PlayUntilDecided(game, *driver, options);
            result = driver->Won() ? "won" : driver->Lost() ? "lost" : "unfinished";
            WaitForEndPage(game, *driver);
        }
        if (options.solve && result != "won") solveFailed = true;
        ++totals[result];
        entry["result"] = result;
        entry["taps"] = CountOf(*driver, "tap");
        entry["matches"] = CountOf(*driver, "match");
        entry["frames"] = Time::FrameCount() - startFrame;
        entry["seconds"] = Time::SecondsD() - startSeconds;
        ForgetRecordings();
        // What a long session holds after each level: it must stay flat.
        entry["residentKB"] = ResidentKilobytes();
        entry["heapKB"] = HeapInUseKilobytes();
        entry["sceneObjects"] = game.GetScene().Objects().size();
        levels.push_back(entry.dump());
        if (options.report != "-") {
            std::printf("  %d %s: %s", index, entry["level"].get<std::string>().c_str(), result.c_str());
            if (entry.contains("problem")) std::printf(" (%s)", entry["problem"].get<std::string>().c_str());
            std::printf(", %d taps, %.1f s\n", entry["taps"].get<int>(), entry["seconds"].get<double>());
        }
    }

    nlohmann::json entries = nlohmann::json::array();
    for (const std::string& text : levels) entries.push_back(nlohmann::json::parse(text));
    nlohmann::json report{
        {"mode", options.solve ? "solve" : "autoplay"}, {"first", first}, {"last", last}, {"levels", entries}};
    for (const auto& [name, count] : totals) report[name] = count;
    if (!SendReport(report, options.report)) return 2;
    if (options.report != "-") {
        std::printf(
            "Stack Parade (headless): %s, levels %d to %d: %d won, %d lost, %d unfinished, %d without a solver line.\n",
            options.solve ? "solve" : "autoplay", first, last, totals["won"], totals["lost"], totals["unfinished"],
            totals["unsolved"]);
    }
    return solveFailed ? 1 : 0;
}

}  // namespace app
