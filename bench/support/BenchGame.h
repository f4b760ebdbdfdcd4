#pragma once
// The real game for benchmarks, built headless from assets/ the way `stack-parade --headless`
// builds it: recording sound and device services, a 540 x 960 screen unless told otherwise, the manual clock at 60
// frames a second, the console quiet. Boards of any size come from level files written here.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/GameScene.h"
#include "app/PlayDriver.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "framework/data/LevelData.h"
#include "framework/data/LevelDataContainer.h"
#include "framework/level/LevelLoader.h"
#include "framework/level/assets/AssetDatabase.h"

namespace bench {

// The eight character colours of the shipped entity types.
inline constexpr const char* kColours[] = {"R", "B", "G", "Y", "V", "O", "K", "C"};

// A one-part level of width x height cells holding `layers` characters each, colours taking
// turns so every colour comes in threes per layer. With `gap`, the front cell of the middle
// column stays empty (the stack behind it can leave too). With `walls`, the side and back edge
// cells hold walls instead.
inline std::string FullBoardLevel(int width, int height, int layers, bool gap = true, bool walls = false) {
    std::string json = "{ \"seed\": 7, \"parts\": [ { \"width\": " + std::to_string(width) +
                       ", \"height\": " + std::to_string(height) + ", \"layers\": [";
    int colour = 0;
    for (int layer = 0; layer < layers; ++layer) {
        json += layer ? ", { \"grid\": [" : " { \"grid\": [";
        for (int row = 0; row < height; ++row) {
            const int y = height - 1 - row;  // rows are written back row first
            json += row ? ", \"" : "\"";
            for (int x = 0; x < width; ++x) {
                const bool edge = x == 0 || x == width - 1 || y == height - 1;
                std::string code;
                if (walls && edge) code = layer == 0 ? "#" : ".";
                else if (gap && y == 0 && x == width / 2) code = ".";
                else code = kColours[(colour++ / 3) % 8];
                json += (x ? " " : "") + code;
            }
            json += "\"";
        }
        json += "] }";
    }
    json += " ] } ] }\n";
    return json;
}

class BenchGame {
public:
    // The game with, when given, a level of our format to play (its text, written to a file), on a
    // screen of the given size in points.
    explicit BenchGame(const std::string& levelJson = {}, engine::Int2 screen = {540, 960}) {
        engine::ResetProcessState();
        engine::Log::SetConsoleEnabled(false);
        engine::Audio::SetBackend(std::make_shared<engine::RecordingAudioBackend>());
        engine::Services::RecordNotifications();
        engine::Services::RecordHaptics();
        engine::Services::RecordAnalytics();
        engine::Camera::SetScreenSize(screen.x, screen.y);
        engine::Canvas::SetScreenSize({static_cast<float>(screen.x), static_cast<float>(screen.y)});
        app::GameSceneOptions options;
        options.assetsDir = SP_ASSETS_DIR;
        if (!levelJson.empty()) {
            _levelFile = std::filesystem::temp_directory_path() / ("stack-parade-bench-" + std::to_string(::getpid()) +
                                                                   "-" + std::to_string(++Counter()) + ".json");
            std::ofstream(_levelFile) << levelJson;
            options.extraLevelFile = _levelFile.string();
        }
        std::string error;
        _game = app::GameScene::Create(options, _clock, error);
        if (!_game) {
            std::fprintf(stderr, "bench: the game could not be built: %s\n", error.c_str());
            return;
        }
        _driver = std::make_unique<app::PlayDriver>(*_game);
    }
    ~BenchGame() {
        _driver.reset();
        _game.reset();
        engine::ResetProcessState();
        if (!_levelFile.empty()) std::filesystem::remove(_levelFile);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    bool Built() const { return _game != nullptr; }
    app::GameScene& Game() { return *_game; }
    app::PlayDriver& Driver() { return *_driver; }

    // A fresh play driver (the old one remembers a finished level for good).
    void RestartDriver() {
        _driver.reset();
        _driver = std::make_unique<app::PlayDriver>(*_game);
    }

    // A shipped level of the main container by name, or null.
    const _LMR::LevelData* ShippedLevel(const std::string& name) const {
        const _LMR::LevelDataContainer* container = _game ? _game->Assets().FindContainer("main") : nullptr;
        if (!container) return nullptr;
        for (int i = 0; i < container->Count(); ++i)
            if (container->GetLevelData(i) && container->GetLevelData(i)->Name() == name)
                return container->GetLevelData(i);
        return nullptr;
    }

    // The first frame, then the given level (the level file's when none is given), then frames
    // until the game rests. False when it did not come to rest within `maxFrames`.
    bool Start(const _LMR::LevelData* level = nullptr, int maxFrames = 600) {
        if (!_game) return false;
        _game->Loop().Step();
        if (!level) level = _game->ExtraLevel();
        if (level && _game->Loader()) _game->Loader()->LoadLevel(level);
        return Settle(maxFrames);
    }
    // Frames until the driver sees the game at rest a few frames in a row.
    bool Settle(int maxFrames = 600) {
        int rest = 0;
        for (int i = 0; i < maxFrames; ++i) {
            Step();
            rest = _driver->IsIdle() ? rest + 1 : 0;
            if (rest >= 3) return true;
        }
        return false;
    }
    void Step() {
        _game->Loop().Step();
        _driver->AfterFrame();
    }

private:
    static int& Counter() {
        static int counter = 0;
        return counter;
    }

    engine::ManualClock _clock{60.0f};
    std::unique_ptr<app::GameScene> _game;
    std::unique_ptr<app::PlayDriver> _driver;
    std::filesystem::path _levelFile;
};

}  // namespace bench
