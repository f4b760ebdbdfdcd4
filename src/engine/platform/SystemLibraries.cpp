#include "engine/platform/SystemLibraries.h"

#ifdef __EMSCRIPTEN__
// A browser has no display connection to lose and no system libraries to keep.
namespace engine {
void OnDisplayLost(const char*, const char*, int) {}
void KeepSystemLibrariesLoaded() {}
}  // namespace engine
#else
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

namespace engine {

namespace {

const char* gProgram = "";
const char* gMessage = "";
int gExitCode = 1;

// Xlib's IO error handler: int handler(Display*). It must not return; Xlib would exit anyway.
int DisplayConnectionLost(void*) {
    std::fprintf(stderr, "%s: %s\n", gProgram, gMessage);
    std::fflush(stderr);
    std::_Exit(gExitCode);
}

}  // namespace

void OnDisplayLost(const char* program, const char* message, int exitCode) {
    gProgram = program;
    gMessage = message;
    gExitCode = exitCode;
    // SDL loads Xlib itself; find that copy without loading another one.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xlib == nullptr) return;
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    void* symbol = dlsym(xlib, "XSetIOErrorHandler");
    if (symbol != nullptr) {
        SetHandler set = nullptr;
        std::memcpy(&set, &symbol, sizeof set);
        set(&DisplayConnectionLost);
    }
    dlclose(xlib);  // the library stays loaded: SDL holds it
}

void KeepSystemLibrariesLoaded() {
    // D-Bus is loaded if it is there: the sound clients load and drop it while they look for a
    // device. Then every library loaded so far stays (RTLD_NOLOAD: nothing new is loaded). The
    // handles are kept on purpose.
    (void)dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_NODELETE);
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                (void)dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace engine
#endif
