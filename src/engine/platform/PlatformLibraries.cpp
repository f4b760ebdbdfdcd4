#include "engine/platform/PlatformLibraries.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace engine {

namespace {

// What one load gave: the table, or the reason it failed.
template <typename Table>
struct Loaded {
    Table table;
    bool ok = false;
    std::string error;
};

#ifdef __EMSCRIPTEN__
template <typename Table, typename Fill>
Loaded<Table> Open(const char*, Fill fill) {
    Loaded<Table> loaded;
    fill(loaded.table, [](const char*, auto&) { return true; });
    loaded.ok = true;
    return loaded;
}
#else
template <typename Table, typename Fill>
Loaded<Table> Open(const char* soname, Fill fill) {
    Loaded<Table> loaded;
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        loaded.error = std::string("cannot load ") + soname + " (" + (why ? why : "not found") + ")";
        return loaded;
    }
    std::string missing;
    fill(loaded.table, [&](const char* name, auto& pointer) {
        void* symbol = dlsym(handle, name);
        if (symbol == nullptr) {
            missing = name;
            return false;
        }
        static_assert(sizeof pointer == sizeof symbol);
        std::memcpy(&pointer, &symbol, sizeof pointer);
        return true;
    });
    if (!missing.empty()) {
        loaded.error = std::string(soname) + " has no " + missing;
        return loaded;  // the handle stays: whatever the library started stays with it
    }
    loaded.ok = true;
    return loaded;
}
#endif

// The web build links the libraries: a field is the function itself. Elsewhere it is looked up by
// name, and nothing here refers to the function, so the program does not link the library.
#ifdef __EMSCRIPTEN__
#define SP_BIND(field, symbol) t.field = &::symbol;
#else
#define SP_BIND(field, symbol) \
    if (!bind(#symbol, t.field)) return;
#endif

const Loaded<SdlLibrary>& SdlLoaded() {
    static const Loaded<SdlLibrary> loaded =
        Open<SdlLibrary>("libSDL2-2.0.so.0", [](SdlLibrary& t, [[maybe_unused]] auto bind) {
#define SP_SDL_BIND(name) SP_BIND(name, SDL_##name)
            SP_SDL_FUNCTIONS(SP_SDL_BIND)
#undef SP_SDL_BIND
        });
    return loaded;
}

const Loaded<OpenAlLibrary>& OpenAlLoaded() {
    static const Loaded<OpenAlLibrary> loaded =
        Open<OpenAlLibrary>("libopenal.so.1", [](OpenAlLibrary& t, [[maybe_unused]] auto bind) {
#define SP_AL_BIND(name) SP_BIND(name, name)
            SP_AL_FUNCTIONS(SP_AL_BIND)
#undef SP_AL_BIND
        });
    return loaded;
}
#undef SP_BIND

}  // namespace

const SdlLibrary* LoadSdl(std::string& error) {
    const auto& loaded = SdlLoaded();
    if (!loaded.ok) error = loaded.error;
    return loaded.ok ? &loaded.table : nullptr;
}

const OpenAlLibrary* LoadOpenAl(std::string& error) {
    const auto& loaded = OpenAlLoaded();
    if (!loaded.ok) error = loaded.error;
    return loaded.ok ? &loaded.table : nullptr;
}

const SdlLibrary& Sdl() {
    const auto& loaded = SdlLoaded();
    if (!loaded.ok) std::abort();  // only asked for by what LoadSdl opened
    return loaded.table;
}

const OpenAlLibrary& OpenAl() {
    const auto& loaded = OpenAlLoaded();
    if (!loaded.ok) std::abort();
    return loaded.table;
}

}  // namespace engine
