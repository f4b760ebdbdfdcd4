#pragma once
// The fixture of the whole-game window tests: a fresh process state, the game in a hidden window,
// the log captured (and checked for errors where a test says so).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "window/support/GameWindow.h"

namespace gamewindow {

class GameWindowTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetProcessState(); }
    void TearDown() override {
        window.reset();
        engine::ResetProcessState();
    }

    // Opens the game; leaves `window` null (with the test skipped or failed) when it does not open.
    void OpenGame(const app::Options& options = DefaultOptions(), const app::WindowGameSetup& setup = TestSetup()) {
        std::string error;
        bool noWindow = false;
        window = GameWindow::Open(options, setup, error, noWindow);
        if (noWindow) GTEST_SKIP() << "No window can be opened here: " << error;
        ASSERT_TRUE(window) << error;
    }

    // Every error line the game logged so far, one per line.
    std::string Errors() const {
        std::string out;
        for (const engine::LogLine& line : log.Lines())
            if (line.level == engine::LogLevel::Error) out += line.text + "\n";
        return out;
    }

    engine::LogCapture log;
    std::unique_ptr<GameWindow> window;
};

}  // namespace gamewindow

// In a test body: opens the game or returns (skipped when no window can be opened).
#define OPEN_GAME_OR_RETURN(...) \
    do {                         \
        OpenGame(__VA_ARGS__);   \
        if (!window) return;     \
    } while (0)
