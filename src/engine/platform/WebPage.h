#pragma once
// The web page around the game (web build only): the browser's frame loop, the page being hidden
// and shown, its back button, the save folder kept in IndexedDB and messages shown over the game.
// The page's side is web/page.js; the calls into it are in WebPage.js.
#ifdef __EMSCRIPTEN__
#include <functional>
#include <string>

namespace engine::web {

// Whether this tab's saves reach the browser's storage, as the page found at start-up.
enum class SaveMode {
    Own = 0,          // this tab holds the save: committed writes go to IndexedDB
    OtherTab = 1,     // the game is open in another tab, which keeps the save; this one writes nothing
    Unavailable = 2,  // no IndexedDB (private mode, blocked storage): progress lasts this visit only
};
SaveMode PageSaveMode();
// The folder the save file lives in (kept in IndexedDB when the mode is Own).
inline constexpr const char* kSaveFolder = "/save";

// Asks the page to copy the save folder to IndexedDB within half a second; calls within that time
// share one copy.
void SaveSoon();
// Copies it now (the page is being hidden).
void SaveNow();

// A line shown over the game until the player taps it away.
void ShowNotice(const std::string& text);

// While a pop-up is open the browser's back closes it: the page keeps one history step for it.
void SetBackStep(bool open);
void OnBack(std::function<void()> callback);

// Called with false when the page is hidden (another tab, the home screen, a locked phone) and
// with true when it shows again, from inside the browser's event.
void OnVisibility(std::function<void(bool visible)> callback);

// The game's state as JSON for the page's read-only `stackParade.state()` (tests, diagnostics).
void SetStateSource(std::function<std::string()> source);
// What stands on board cell (x, y) for `stackParade.cell(x, y)`, as JSON: the CSS point (from the
// canvas' top-left) a tap there aims at and the top character's type, or null.
void SetCellSource(std::function<std::string(int x, int y)> source);
// The first frame is on screen: the page drops its loading bar.
void FirstFrameShown();

// Hands `frame` to the browser, which calls it once per displayed frame until it returns false.
// Returns at once: the page keeps running after main has returned.
void RunFrames(std::function<bool()> frame);

}  // namespace engine::web
#endif
