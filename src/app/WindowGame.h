#pragma once
#include "app/CommandLine.h"

namespace app {

// The game in a real window. Returns the process exit code.
int RunWindowGame(const Options& options);

}  // namespace app
