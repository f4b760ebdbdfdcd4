#pragma once
#include "app/CommandLine.h"

namespace app {

// `stack-parade --headless`: the real scene on the manual clock at 60 frames a second, as fast
// as the machine allows. Returns the process exit code (0 done, 2 bad arguments or level).
int RunHeadless(const Options& options);

}  // namespace app
