#pragma once

namespace app {

// The whole program: parses the command line, then plays in a window or headless.
int RunGame(int argc, char** argv);

}  // namespace app
