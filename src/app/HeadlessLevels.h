#pragma once
#include "app/CommandLine.h"

namespace app {

class GameScene;

// `--headless --levels A..B`: plays the levels at global indices A to B one after the other in
// the same scene, as a player going on after each level (a lost level is followed by the next
// one too), with the autoplay bot or the solver's line. Prints one line per level and writes the
// report. Returns the exit code: 2 when the report cannot be written; with --solve, 1 when a
// level has no solver line or the game does not win with it; else 0.
int PlayLevelRange(GameScene& game, const Options& options);

}  // namespace app
