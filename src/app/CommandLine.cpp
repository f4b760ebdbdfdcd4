/*
 * Turns the arguments into an Options, or into an error or help text for the caller to show. CLI11
 * checks the syntax and fills plain variables; the code after the parse then checks ranges and
 * combinations and converts the text forms of the taps, the level range and the size. The first
 * problem found ends the work with exit code 2, so the options count only when ok is set and
 * exitNow is not.
 */
#include "app/CommandLine.h"

#include <cstdlib>
#include <sstream>

#include <CLI/CLI.hpp>

namespace app {

namespace {
constexpr float kMaxHeadlessSeconds = 86400.0f;

// Accepts a whole decimal number from -1000000 to 1000000 and otherwise leaves out as it was.
// strtol stops at the first character it cannot use, so "12a" ends on the a and is refused; a
// number too big for long comes back as the type's limit and fails the range test.
bool ParseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < -1000000 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}
}  // namespace

// Entries are split at white space, then at their first comma: "3,4" gives {3, 4}, while "1,2,3"
// leaves "2,3" for y and fails. Cells read before a bad entry stay in out, and blank text succeeds
// with no taps.
bool ParseTaps(const std::string& text, std::vector<engine::Int2>& out, std::string& error) {
    std::istringstream in(text);
    std::string entry;
    while (in >> entry) {
        auto comma = entry.find(',');
        int x = 0, y = 0;
        if (comma == std::string::npos || !ParseInt(entry.substr(0, comma), x) ||
            !ParseInt(entry.substr(comma + 1), y)) {
            error = "--taps: '" + entry + "' is not a cell; write taps as \"x,y x,y ...\"";
            return false;
        }
        out.push_back({x, y});
    }
    return true;
}

ParseResult ParseCommandLine(int argc, const char* const* argv, const std::string& defaultAssetsDir) {
    ParseResult result;
    // o refers into result, so what CLI11 and the checks write through it is already part of what
    // gets returned.
    Options& o = result.options;
    o.assetsDir = defaultAssetsDir;

    CLI::App cli{"Stack Parade: tap stacks of characters out to the row, three of a kind vanish."};
    cli.set_help_flag("-h,--help", "Show this help and exit");
    std::string taps, size, levels;
    // The -1 does not mark a missing option: count() tells that further down, so an explicit
    // --level -1 is reported as an error.
    int level = -1;
    int seed = -1;
    cli.add_flag("--headless", o.headless,
                 "Run the real game without a window on a manual 60 fps clock, as fast as possible");
    auto* levelOpt = cli.add_option("--level", level, "Global level index (main levels first, then procedural)");
    auto* fileOpt =
        cli.add_option("--level-file", o.levelFile, "Play a level file of our format (entity types from assets/)");
    auto* levelsOpt = cli.add_option(
        "--levels", levels,
        "Headless: play the levels at global indices A..B one after the other, with --autoplay or --solve");
    cli.add_option("--taps", taps, "Taps on board cells, \"x,y x,y ...\"; each waits until the game is idle");
    cli.add_flag("--strict", o.strict,
                 "Fail (exit code 1) when a scripted tap cannot reach its stack from any point of the screen");
    cli.add_flag("--autoplay", o.autoplay, "A simple bot taps ready stacks until the level is won or lost");
    cli.add_flag("--solve", o.solve, "Play the solver's winning line (exit code 1 when the game does not win with it)");
    cli.add_flag("--bench-start", o.benchStart,
                 "Headless: print when the first frame begins, in nanoseconds of the system's monotonic clock");
    cli.add_option("--max-seconds", o.maxSeconds,
                   "Game seconds before a headless run (with --levels: each level) gives up (default 600)");
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of the engine's random generator");
    cli.add_option("--report", o.report, "Write a JSON report of the run to FILE ('-' for standard output)");
    cli.add_option("--prefs", o.prefsFile, "Keep the player's progress in FILE");
    cli.add_option("--size", size, "Window size in points, WxH (default 540x960)");
    cli.add_option("--screenshot", o.screenshot, "Render, write a PNG to FILE and quit");
    cli.add_option("--frames", o.frames, "Frames to render before the screenshot");
    cli.add_option("--bench-frames", o.benchFrames,
                   "Measure N frames in the window, print frame times and draw calls, quit");
    cli.add_option("--assets", o.assetsDir, "Folder of the game's assets");
    levelOpt->excludes(fileOpt);
    levelsOpt->excludes(levelOpt)->excludes(fileOpt);

    try {
        // CallForHelp derives from ParseError in CLI11, so its handler has to come first; the
        // other way round --help would end as an error with exit code 2.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.exitNow = true;
        result.output = cli.help();
        return result;
    } catch (const CLI::ParseError& e) {
        result.ok = false;
        result.exitCode = 2;
        result.error = e.what();
        return result;
    }
    // Returns a copy of result, so a check can report and leave in one statement. The message is
    // taken by value, which lets result.error itself be passed in.
    auto fail = [&](std::string message) {
        result.ok = false;
        result.exitCode = 2;
        result.error = std::move(message);
        return result;
    };
    if (levelOpt->count() > 0) {
        if (level < 0) return fail("--level: the index must be 0 or more, not " + std::to_string(level));
        o.level = level;
    }
    if (seedOpt->count() > 0) {
        if (seed < 0) return fail("--seed: must be 0 or more");
        o.seed = static_cast<unsigned>(seed);
    }
    if (!taps.empty() && !ParseTaps(taps, o.taps, result.error)) return fail(result.error);
    // At most a day of game time: the run counts its frames in an int.
    if (!(o.maxSeconds > 0.0f && o.maxSeconds <= kMaxHeadlessSeconds))
        return fail("--max-seconds: must be more than 0 and at most " +
                    std::to_string(static_cast<int>(kMaxHeadlessSeconds)));
    // Each mode counts as 0 or 1, so --autoplay with --solve adds up to 2 and is refused, while
    // choosing none is allowed.
    if (int(!o.taps.empty()) + int(o.autoplay) + int(o.solve) > 1)
        return fail("--taps, --autoplay and --solve: choose one");
    if (levelsOpt->count() > 0) {
        int first = 0, last = 0;
        // "0..11" has its dots at position 1: the text before them gives 0 and the text from
        // position 3 on gives 11.
        const auto dots = levels.find("..");
        if (dots == std::string::npos || !ParseInt(levels.substr(0, dots), first) ||
            !ParseInt(levels.substr(dots + 2), last) || first < 0 || last < first)
            return fail("--levels: '" + levels +
                        "' is not a range of global indices; write A..B with 0 <= A <= B, for example 0..11");
        if (!o.headless || !(o.autoplay || o.solve))
            return fail("--levels: needs --headless and --autoplay or --solve");
        o.levelRange = std::pair{first, last};
    }
    if (!size.empty()) {
        int w = 0, h = 0;
        // In "540x960" the x is at position 3, which gives 540 and 960. Both sides must lie from
        // 64 to 8192, limits included.
        auto x = size.find('x');
        if (x == std::string::npos || !ParseInt(size.substr(0, x), w) || !ParseInt(size.substr(x + 1), h) || w < 64 ||
            h < 64 || w > 8192 || h > 8192)
            return fail("--size: '" + size + "' is not a window size; write WxH, for example 540x960");
        o.size = {w, h};
    }
    if (o.frames < 0 || o.benchFrames < 0) return fail("--frames and --bench-frames: must be 0 or more");
    if (o.headless && (!o.screenshot.empty() || o.benchFrames > 0))
        return fail("--screenshot and --bench-frames need the window; leave out --headless");
    if (o.benchStart && (!o.headless || o.levelRange))
        return fail("--bench-start: times the start of one headless level; add --headless, leave out --levels");
    return result;
}

}  // namespace app
