/*
 * Passes calls between the game and the browser page in both directions. Outgoing calls go
 * straight to the page's C functions; incoming ones (back, visibility, state, cell, frame) look up
 * a callback the game stored earlier in one shared set of hooks, and an empty hook does nothing or
 * yields a default. Storing a callback replaces the one before it.
 */
#ifdef __EMSCRIPTEN__
#include "engine/platform/WebPage.h"

#include <utility>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

// The page's side, in WebPage.js.
extern "C" {
int sp_web_save_mode();
void sp_web_save_soon();
void sp_web_save_now();
void sp_web_show_notice(const char* text);
void sp_web_set_back_step(int open);
void sp_web_first_frame();
}

namespace engine::web {

namespace {

struct PageHooks {
    std::function<void()> back;
    std::function<void(bool)> visibility;
    std::function<std::string()> state;
    std::function<std::string(int, int)> cell;
    std::function<bool()> frame;
    std::string stateText;
};

PageHooks& Hooks() {
    static PageHooks hooks;
    return hooks;
}

EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (Hooks().visibility) Hooks().visibility(!event->hidden);
    return EM_FALSE;
}

void Frame(void*) {
    // The callback is cleared only after it has returned false, not while it runs, and clearing it
    // frees what it captured.
    if (Hooks().frame && !Hooks().frame()) {
        emscripten_cancel_main_loop();
        Hooks().frame = nullptr;
    }
}

}  // namespace

SaveMode PageSaveMode() {
    const int mode = sp_web_save_mode();
    // A value other than 0 or 1 counts as Unavailable, so an unexpected answer never claims that
    // progress is kept.
    return mode == 0 ? SaveMode::Own : mode == 1 ? SaveMode::OtherTab : SaveMode::Unavailable;
}

void SaveSoon() { sp_web_save_soon(); }
void SaveNow() { sp_web_save_now(); }
void ShowNotice(const std::string& text) { sp_web_show_notice(text.c_str()); }
void SetBackStep(bool open) { sp_web_set_back_step(open ? 1 : 0); }
void OnBack(std::function<void()> callback) { Hooks().back = std::move(callback); }
void FirstFrameShown() { sp_web_first_frame(); }

void OnVisibility(std::function<void(bool)> callback) {
    Hooks().visibility = std::move(callback);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &VisibilityChanged);
}

void SetStateSource(std::function<std::string()> source) { Hooks().state = std::move(source); }
void SetCellSource(std::function<std::string(int, int)> source) { Hooks().cell = std::move(source); }

void RunFrames(std::function<bool()> frame) {
    Hooks().frame = std::move(frame);
    // Not an endless loop: main returns and the page goes on (an endless one would unwind main's
    // objects through the exception machinery and close the game).
    emscripten_set_main_loop_arg(&Frame, nullptr, 0, EM_FALSE);
}

}  // namespace engine::web

// Called by the page.
extern "C" {

EMSCRIPTEN_KEEPALIVE void sp_web_back() {
    if (engine::web::Hooks().back) engine::web::Hooks().back();
}

EMSCRIPTEN_KEEPALIVE const char* sp_web_state() {
    auto& hooks = engine::web::Hooks();
    // The text is kept in the hooks because the page gets a bare pointer: a local string would be
    // gone on return. The cell query reuses the same buffer, so an answer lasts only until the
    // next state or cell call.
    hooks.stateText = hooks.state ? hooks.state() : std::string("{}");
    return hooks.stateText.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* sp_web_cell(int x, int y) {
    auto& hooks = engine::web::Hooks();
    hooks.stateText = hooks.cell ? hooks.cell(x, y) : std::string("null");
    return hooks.stateText.c_str();
}
}
#endif
