/*
 * Turns the command line into one run and its exit code: a finished answer is printed with code 0,
 * a parse error goes to stderr, and otherwise the headless or window runner takes over.
 */
#include "app/App.h"

#include <cstdio>

#include "app/CommandLine.h"
#include "app/Headless.h"
#include "app/WindowGame.h"

namespace app {

int RunGame(int argc, char** argv) {
    ParseResult parsed = ParseCommandLine(argc, argv, SP_ASSETS_DIR);
    if (parsed.exitNow) {
        std::fputs(parsed.output.c_str(), stdout);
        return 0;
    }
    if (!parsed.ok) {
        std::fprintf(stderr, "stack-parade: %s\n", parsed.error.c_str());
        return parsed.exitCode;
    }
    if (parsed.options.headless) return RunHeadless(parsed.options, HeadlessEnd::EndProcess);
    return RunWindowGame(parsed.options);
}

}  // namespace app
