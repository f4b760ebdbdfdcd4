#pragma once
// What the player (or a level designer, or a test) asked for on the command line.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace app {

struct Options {
    bool headless = false;

    // Which level: a global index (main levels, then procedural) or a level file of our format.
    std::optional<int> level;
    std::string levelFile;
    // Several levels in one run: global indices first..last, both included.
    std::optional<std::pair<int, int>> levelRange;

    // Headless play.
    std::vector<engine::Int2> taps;  // board cells, in tap order
    bool autoplay = false;
    bool solve = false;         // play the solver's winning line
    float maxSeconds = 600.0f;  // of game time
    std::optional<unsigned> seed;
    std::string report;       // JSON report file, "-" for standard output
    bool strict = false;      // a scripted tap that cannot reach its stack makes the run fail
    bool benchStart = false;  // print when the first frame begins (for timing the start from outside)
    std::string prefsFile;    // progress file; empty: a temporary store (headless) or the user's

    // Window.
    engine::Int2 size{540, 960};
    std::string screenshot;
    int frames = 0;       // frames to render before the screenshot
    int benchFrames = 0;  // measure this many frames, print the figures, quit

    std::string assetsDir;
};

struct ParseResult {
    Options options;
    bool ok = true;
    bool exitNow = false;  // --help was printed
    int exitCode = 0;
    std::string error;   // one line naming what is wrong
    std::string output;  // help text
};

ParseResult ParseCommandLine(int argc, const char* const* argv, const std::string& defaultAssetsDir);

// "x,y x,y ..." into cells; false with a reason naming the bad entry.
bool ParseTaps(const std::string& text, std::vector<engine::Int2>& out, std::string& error);

}  // namespace app
