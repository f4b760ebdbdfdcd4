#pragma once
#include "app/CommandLine.h"

namespace app {

// How a headless run ends. Tests run many in one process and want each torn down. The program
// itself ends the process at once when the run is over: every saved value is already in its file
// (the store commits each as it is written), and taking the scene apart object by object was a
// twentieth of a short run.
enum class HeadlessEnd { TearDown, EndProcess };

// `stack-parade --headless`: the real scene on the manual clock at 60 frames a second, as fast
// as the machine allows. Returns the process exit code (0 done, 2 bad arguments or level); with
// HeadlessEnd::EndProcess it does not return but ends the process with that code.
int RunHeadless(const Options& options, HeadlessEnd end = HeadlessEnd::TearDown);

}  // namespace app
